// Painting the view: the composed spread pixel for pixel, the background in
// the margins and the marker over the selected bookmark's page.

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"
#include "viewer/ViewHost.h"

namespace {

void FillBand(QPainter& painter, int left, int top, int right, int bottom, const QColor& colour) {
    // A band whose far edge lies before its near edge paints nothing.
    if (right > left && bottom > top) painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
}

}  // namespace

void CLumenpaneCtrlView::OnDraw(QPainter& painter) {
    if (m_bClosing) return;
    m_rcClient = PixelRect{0, 0, width(), height()};
    const QColor background(m_nBkRed, m_nBkGreen, m_nBkBlue);
    const PixelRect R = m_state.m_rcView.Load();
    if (m_turn.m_bTurning == 1) {
        PaintTurnFrame(painter);
        return;
    }

    // Held while painting, so no worker frees the image under the painter.
    std::lock_guard<std::mutex> lock(m_state.m_shownLock);
    const RgbImage* image = m_state.m_pShownImage;
    if (!IsUsableImage(image)) {
        painter.fillRect(rect(), background);
        return;
    }
    const int w = image->nWidth;
    const int h = image->nHeight;
    const PixelPoint origin = spread::ShownImageOrigin(R, m_state.m_bZoomed, w, h, m_state.m_nScrollX,
                                                       m_state.m_nScrollY);
    if (m_pPaintSource == image && !m_paintImage.isNull()) {
        painter.drawImage(QPoint(origin.x, origin.y), m_paintImage);
    } else {
        // A picture placed without its paint image: its rows, stored bottom
        // row first, drawn upwards from the image's bottom edge.
        const QImage rows(image->pData, w, h, 3 * w, QImage::Format_BGR888);
        painter.save();
        painter.setTransform(QTransform(1, 0, 0, -1, origin.x, origin.y + h), true);
        painter.drawImage(QPoint(0, 0), rows);
        painter.restore();
    }

    FillBand(painter, R.left, R.top, R.right, origin.y, background);
    FillBand(painter, R.left, R.top, origin.x, R.bottom, background);
    FillBand(painter, origin.x + w, R.top, R.right, R.bottom, background);
    FillBand(painter, R.left, origin.y + h, R.right, R.bottom, background);
    // The columns that the even view width leaves out at the right are not
    // kept by the toolkit between paints; they show the background too.
    FillBand(painter, R.right, 0, width(), height(), background);

    if (!m_pFrame) return;
    const spread::Marker marker = spread::BookmarkMarker(R, origin, w, h, m_state.m_nLeftPage,
                                                         m_state.m_nPageCount, m_pFrame->SelectedBookmarkPage());
    if (marker.action == spread::MarkerAction::Clear) m_pFrame->ClearSelectedBookmarkPage();
    if (marker.action == spread::MarkerAction::Draw)
        painter.fillRect(QRect(marker.rect.left, marker.rect.top, marker.rect.Width(), marker.rect.Height()),
                         QColor(255, 255, 0));
}
