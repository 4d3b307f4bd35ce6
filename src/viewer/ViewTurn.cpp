// The page view's side of a page turn: what the turn reads and asks of the
// view, the turn steps of the display worker and the painting of a frame.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>

#include "pageturn/TurnPlacement.h"
#include "viewer/LumenpaneCtrlView.h"

RgbImage* CLumenpaneCtrlView::CreateBackgroundImage(int w, int h) const {
    return CreateSolidImage(w, h, m_nBkRed, m_nBkGreen, m_nBkBlue);
}

void CLumenpaneCtrlView::ComposeShownImage() {
    const RgbImage* left = m_state.m_pLeftImage;
    const RgbImage* right = m_state.m_pRightImage;
    if (!left || !right) {
        SwapShownImage(CopyRgbImage(left ? left : right), m_state.m_pagesPlacement);
        return;
    }
    RgbImage* kept = m_recycler.Take(left->nWidth + right->nWidth, left->nHeight);
    RgbImage* picture = JoinImages(left, right, kept);
    if (picture != kept) m_recycler.Give(kept);
    SwapShownImage(picture, m_state.m_pagesPlacement);
}

void CLumenpaneCtrlView::RestoreInput() {
    m_bInputReady = 1;
    if (m_bClosing) return;
    QMetaObject::invokeMethod(this, [this] { TakeKeyboard(); }, Qt::QueuedConnection);
}

CLumenpaneCtrlView::TurnOutcome CLumenpaneCtrlView::RunRecordedTurn(uint32_t elapsed) {
    if (m_turn.m_bTurning == 1) SwapShownImage(nullptr);
    m_turn.Prepare(elapsed);
    if (m_turn.m_bAnimate != 1 || m_turn.m_bTurning != 1) return TurnOutcome::NotRun;
    const int result = m_turn.CurrentStyle() == TURN_STYLE_NATURAL ? m_turn.RunNatural(elapsed)
                                                                    : m_turn.RunSmoothRolling(elapsed);
    return result == 0 ? TurnOutcome::Shown : TurnOutcome::Aborted;
}

void CLumenpaneCtrlView::PaintTurnFrame(QPainter& painter) {
    const QColor background(m_nBkRed, m_nBkGreen, m_nBkBlue);
    if (m_turn.m_nFrame < 0) {
        painter.fillRect(rect(), background);
        return;
    }
    TurnCanvas canvas;
    canvas.view = m_state.m_rcView.Load();
    canvas.client = m_rcClient;
    canvas.scrollX = m_state.m_nScrollX;
    canvas.scrollY = m_state.m_nScrollY;
    canvas.zoomed = m_state.m_bZoomed != 0;
    canvas.background[0] = m_nBkRed;
    canvas.background[1] = m_nBkGreen;
    canvas.background[2] = m_nBkBlue;
    switch (m_turn.CurrentStyle()) {
    case TURN_STYLE_SMOOTH:
        m_turn.PaintSmooth(painter, canvas);
        break;
    case TURN_STYLE_ROLLING:
        m_turn.PaintRolling(painter, canvas);
        break;
    case TURN_STYLE_NATURAL:
        m_turn.PaintNatural(painter, canvas);
        break;
    default:
        return;
    }
    // The columns that the even view width leaves out at the right are not
    // kept by the toolkit between paints.
    if (canvas.view.right < width()) painter.fillRect(QRect(canvas.view.right, 0, width() - canvas.view.right, height()), background);
}
