// The frame painters: each frame is composed in one picture of the spread's
// size (the composite, then the style's leaf), copied to the view once, and
// the margins are filled; the paint-done event is set last.

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstring>

#include "pageturn/PageTurn.h"
#include "pageturn/TurnLeaves.h"
#include "pageturn/TurnPlacement.h"
#include "viewer/PaintImage.h"

namespace {

void FillBand(QPainter& painter, int left, int top, int right, int bottom, const QColor& colour) {
    // A band whose edges cross draws nothing.
    if (right > left && bottom > top) painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
}

void FillRect(QPainter& painter, const PixelRect& r, const QColor& colour) {
    FillBand(painter, r.left, r.top, r.right, r.bottom, colour);
}

// The frame goes to the toolkit top row first in the 32-bit format of its
// backing store, which it copies without converting.
void DrawFrame(QPainter& painter, const RgbImage* frame, QImage& rows, PixelPoint at) {
    FillTopDownPaintImage(frame, rows);
    if (!rows.isNull()) painter.drawImage(QPoint(at.x, at.y), rows);
}

}  // namespace

void CPageTurn::PaintSmooth(QPainter& painter, const TurnCanvas& canvas) {
    PaintFrame(painter, canvas, TURN_STYLE_SMOOTH);
}

void CPageTurn::PaintRolling(QPainter& painter, const TurnCanvas& canvas) {
    PaintFrame(painter, canvas, TURN_STYLE_ROLLING);
}

void CPageTurn::PaintNatural(QPainter& painter, const TurnCanvas& canvas) {
    PaintFrame(painter, canvas, TURN_STYLE_NATURAL);
}

bool CPageTurn::ComposeFrame(int style, int v) {
    const RgbImage* composite = m_pComposite;
    RgbImage*& frame = m_pFramePicture;
    if (frame && (frame->nWidth != composite->nWidth || frame->nHeight != composite->nHeight))
        frame = FreeRgbImage(frame);
    if (!frame) frame = CreateSolidImage(composite->nWidth, composite->nHeight, 0, 0, 0);
    if (!frame) return false;
    std::memcpy(frame->pData, composite->pData, 3 * static_cast<size_t>(composite->nWidth) * composite->nHeight);
    const bool forward = m_bForward == 1;
    switch (style) {
    case TURN_STYLE_SMOOTH:
        DrawSmoothLeaf(frame, v, forward, m_apPage[1], m_apPage[2]);
        break;
    case TURN_STYLE_ROLLING:
        DrawRollingLeaf(frame, v, m_nFrameCount, forward, m_apPage[1], m_apPage[2]);
        break;
    case TURN_STYLE_NATURAL:
        DrawNaturalLeaf(frame, m_rcDirty[v], m_fScale, ppFlipMaskSubImage[v], ppFlipSubImage[v]);
        break;
    }
    return true;
}

void CPageTurn::PaintFrame(QPainter& painter, const TurnCanvas& canvas, int style) {
    const int v = m_nFrame;
    if (v < 0) return;
    const QColor background(canvas.background[0], canvas.background[1], canvas.background[2]);

    RgbImage* frame = nullptr;
    bool missing = false;
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        missing = !IsUsableImage(m_pComposite);
        if (style == TURN_STYLE_NATURAL)
            missing = missing || v >= kFlipFrames || !ppFlipSubImage[v] || !ppFlipMaskSubImage[v];
        // Without a picture to compose in, nothing is painted and the driver's wait runs out.
        if (!missing && !ComposeFrame(style, v)) return;
        frame = m_pFramePicture;
    }
    if (missing) {
        FillRect(painter, canvas.client, style == TURN_STYLE_ROLLING ? background : QColor(Qt::white));
        if (m_bPaintDoneOpen) m_paintDone.Set();
        return;
    }

    const int cw = frame->nWidth;
    const int ch = frame->nHeight;
    const PixelPoint at = PlaceTurnFrame(canvas, cw, ch);
    DrawFrame(painter, frame, m_screenRows, at);
    const PixelRect& V = canvas.view;
    if (at.y != V.top) FillBand(painter, V.left, V.top, V.right, at.y, background);
    if (at.x != V.left) FillBand(painter, V.left, V.top, at.x, V.bottom, background);
    if (at.x + cw != V.right) FillBand(painter, at.x + cw, V.top, V.right, V.bottom, background);
    if (at.y + ch != V.bottom) FillBand(painter, V.left, at.y + ch, V.right, V.bottom, background);
    if (m_bPaintDoneOpen) m_paintDone.Set();
}
