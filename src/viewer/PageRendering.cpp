#include "viewer/PageRendering.h"

#include <DjVuImage.h>
#include <GBitmap.h>
#include <GException.h>
#include <GPixmap.h>
#include <GRect.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

#include "viewer/CountedAlloc.h"
#include "viewer/DecodedPage.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

RgbImage* NewBlankImage(int w, int h, RgbImage* into) {
    if (IsUsableImage(into) && into->nWidth == w && into->nHeight == h) return into;
    auto* image = static_cast<RgbImage*>(CountedAlloc(sizeof(RgbImage)));
    if (!image) return nullptr;
    image->nWidth = w;
    image->nHeight = h;
    image->pData = static_cast<unsigned char*>(CountedAlloc(3LL * w * h + 1));
    if (!image->pData) image = static_cast<RgbImage*>(CountedFree(image));
    return image;
}

unsigned char* RowOf(RgbImage* image, int row) { return image->pData + 3 * static_cast<size_t>(image->nWidth) * row; }

// Paints the columns from `fromColumn` of rows 0..rows-1 and every row from `rows` on.
void FillUncovered(RgbImage* image, int columns, int rows, int r, int g, int b) {
    const unsigned char pixel[3] = {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                                    static_cast<unsigned char>(r)};
    for (int y = 0; y < image->nHeight; ++y) {
        const int from = y < rows ? columns : 0;
        unsigned char* out = RowOf(image, y) + 3 * static_cast<size_t>(from);
        for (int x = from; x < image->nWidth; ++x, out += 3) std::memcpy(out, pixel, 3);
    }
}

// The whole picture in one colour, in `into` when that has the size.
RgbImage* SolidPicture(int w, int h, int r, int g, int b, RgbImage* into) {
    RgbImage* image = NewBlankImage(w, h, into);
    if (image) FillSolidImage(image, r, g, b);
    return image;
}

RgbImage* FromPixmap(const DJVU::GPixmap& pixmap, int w, int h, int r, int g, int b, RgbImage* into) {
    RgbImage* image = NewBlankImage(w, h, into);
    if (!image) return nullptr;
    const int columns = std::min<int>(pixmap.columns(), w);
    const int rows = std::min<int>(pixmap.rows(), h);
    static_assert(sizeof(DJVU::GPixel) == 3, "pixels are blue, green, red bytes");
    for (int y = 0; y < rows; ++y) std::memcpy(RowOf(image, y), pixmap[y], 3 * static_cast<size_t>(columns));
    if (columns < w || rows < h) FillUncovered(image, columns, rows, r, g, b);
    return image;
}

RgbImage* FromBitmap(const DJVU::GBitmap& bitmap, int w, int h, int r, int g, int b, RgbImage* into) {
    RgbImage* image = NewBlankImage(w, h, into);
    if (!image) return nullptr;
    const int columns = std::min<int>(bitmap.columns(), w);
    const int rows = std::min<int>(bitmap.rows(), h);
    const int levels = std::max(bitmap.get_grays(), 2);
    // A grey pixel's three bytes, and one more: a row is written a word per
    // pixel, each word's last byte written over by the next pixel's. Four
    // equal bytes, in any byte order.
    uint32_t grey[256];
    for (int v = 0; v < 256; ++v)
        grey[v] = 0x01010101u * static_cast<uint32_t>(std::max(255 - v * 255 / (levels - 1), 0));
    for (int y = 0; y < rows; ++y) {
        const unsigned char* in = bitmap[y];
        unsigned char* out = RowOf(image, y);
        int x = 0;
        for (; x + 1 < columns; ++x, out += 3) std::memcpy(out, &grey[in[x]], 4);
        if (x < columns) std::memcpy(out, &grey[in[x]], 3);
    }
    if (columns < w || rows < h) FillUncovered(image, columns, rows, r, g, b);
    return image;
}

}  // namespace

RgbImage* RenderPageRect(DJVU::DjVuImage& page, int fullW, int fullH, int x, int y, int w, int h, int r, int g,
                         int b, RgbImage* into) {
    // The library's y axis points up from the page's bottom edge.
    const DJVU::GRect all(0, 0, fullW, fullH);
    const DJVU::GRect rect(x, fullH - y - h, w, h);
    if (GP<DJVU::GPixmap> pixmap = page.get_pixmap(rect, all, 0.0)) return FromPixmap(*pixmap, w, h, r, g, b, into);
    if (GP<DJVU::GBitmap> bitmap = page.get_bitmap(rect, all, 1)) return FromBitmap(*bitmap, w, h, r, g, b, into);
    return nullptr;
}

RgbImage* CLumenpaneCtrlView::GetPageSubImage(int page, int fullW, int fullH, int x, int y, int w, int h,
                                              RgbImage* into) {
    const int n = m_state.m_nPageCount;
    if (page < 0 || page > n + 1 || fullW <= 0 || fullH <= 0 || w <= 0 || w > fullW || h <= 0 || h > fullH ||
        x < 0 || y < 0 || x > fullW - w || y > fullH - h)
        return nullptr;
    if (page == 0 || page == n + 1) return SolidPicture(w, h, m_nBkRed, m_nBkGreen, m_nBkBlue, into);

    GP<DJVU::DjVuImage> image;
    {
        std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
        if (!m_state.m_pDecodedPages) return nullptr;
        ListIterator it;
        for (auto* record = static_cast<DecodedPage*>(ListFirst(m_state.m_pDecodedPages, &it)); record;
             record = static_cast<DecodedPage*>(ListNext(&it)))
            if (record->nPage == page) {
                image = record->pImage;
                break;
            }
    }
    if (!image) return nullptr;
    try {
        std::lock_guard<std::mutex> lock(m_renderLocks[page % 2]);
        return RenderPageRect(*image, fullW, fullH, x, y, w, h, m_nBkRed, m_nBkGreen, m_nBkBlue, into);
    } catch (const DJVU::GException&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}
