/*
 * Assembles the paint image of a two-page spread one side at a time. The constructor checks the
 * joined picture and the paint image against twice the page width and caches the paint buffer's
 * pointer and stride. Each Place call writes one side's columns through that pointer and bumps an
 * atomic count. The destructor hands back to the recycler whatever joined picture TakeJoined has
 * not taken.
 */
#include "viewer/SpreadCanvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "viewer/PaintImage.h"

SpreadCanvas::SpreadCanvas(ImageRecycler& recycler, int pageWidth, int pageHeight, RgbImage* joined, QImage paint)
    : m_recycler(recycler), m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_joined(joined), m_paint(std::move(paint)) {
    // For example, a page of 300 x 400 needs a joined picture of exactly 600 x 400.
    const bool fits = IsUsableImage(joined) && joined->nWidth == 2 * pageWidth && joined->nHeight == pageHeight;
    if (!fits || !FitPaintImage(m_paint, 2 * pageWidth, pageHeight)) {
        // A null paint image makes Usable() false, so every Place call returns without writing.
        m_paint = QImage();
        return;
    }
    m_paintBits = m_paint.bits();
    m_bytesPerLine = m_paint.bytesPerLine();
}

SpreadCanvas::~SpreadCanvas() { m_recycler.Give(m_joined); }

void SpreadCanvas::PlacePaint(const LibraryPicture& picture, int side, int r, int g, int b) {
    if (!Usable() || !picture.Rendered()) return;
    FillPaintColumnsFromPicture(picture, m_pageWidth, m_pageHeight, r, g, b, m_paintBits, m_bytesPerLine,
                                side == 0 ? 0 : m_pageWidth);
    ++m_placed;
}

void SpreadCanvas::PlaceSolidPaint(int side, int r, int g, int b) {
    if (!Usable()) return;
    const uint32_t colour = PaintWord(r, g, b);
    const int column = side == 0 ? 0 : m_pageWidth;
    for (int y = 0; y < m_pageHeight; ++y) {
        // Rows are stepped by the stride, and the column is counted in 32-bit pixel words. With
        // pageWidth 300, side 1 fills words 300 to 599 of each row.
        uint32_t* row = reinterpret_cast<uint32_t*>(m_paintBits + m_bytesPerLine * y) + column;
        std::fill(row, row + m_pageWidth, colour);
    }
    ++m_placed;
}

RgbImage* SpreadCanvas::TakeJoined() {
    RgbImage* joined = m_joined;
    // Clearing the member means the destructor's Give receives null rather than a picture that now
    // belongs to the caller.
    m_joined = nullptr;
    return joined;
}
