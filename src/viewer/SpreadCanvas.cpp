#include "viewer/SpreadCanvas.h"

#include <utility>

#include "viewer/PaintImage.h"

SpreadCanvas::SpreadCanvas(ImageRecycler& recycler, int pageWidth, int pageHeight, RgbImage* joined, QImage paint)
    : m_recycler(recycler), m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_joined(joined), m_paint(std::move(paint)) {
    const bool fits = IsUsableImage(joined) && joined->nWidth == 2 * pageWidth && joined->nHeight == pageHeight;
    if (!fits || !FitPaintImage(m_paint, 2 * pageWidth, pageHeight)) {
        m_paint = QImage();
        return;
    }
    m_paintBits = m_paint.bits();
    m_bytesPerLine = m_paint.bytesPerLine();
}

SpreadCanvas::~SpreadCanvas() { m_recycler.Give(m_joined); }

void SpreadCanvas::Place(const RgbImage* page, int side) {
    if (!Usable() || !IsUsableImage(page) || page->nWidth != m_pageWidth || page->nHeight != m_pageHeight) return;
    const int column = side == 0 ? 0 : m_pageWidth;
    if (!PasteImage(page, m_joined, column)) return;
    FillTopDownPaintColumns(page, m_paintBits, m_bytesPerLine, column);
    ++m_placed;
}

RgbImage* SpreadCanvas::TakeJoined() {
    RgbImage* joined = m_joined;
    m_joined = nullptr;
    return joined;
}
