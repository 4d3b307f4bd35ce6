/*
 * Turns the library's renderings of decoded DjVu pages into the program's pictures: three-byte
 * blue, green, red pixels in the library's row order, or 32-bit words written top row first into a
 * paint image. A checked page rectangle is looked up in the view's decoded-page list and rendered
 * under its parity's lock, as a colour pixmap or else a grey bitmap. The part the rendering does
 * not cover gets the background colour. Blank pages 0 and n + 1 are solid background, and library
 * exceptions give null or an empty picture.
 */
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
#include "viewer/PaintImage.h"

namespace {

// Returns `into` when it already has the requested size, so a recycled buffer is reused. Otherwise
// it allocates a header and a 3*w*h+1-byte buffer, taking the product in 64 bits (30000 x 30000
// needs 2.7e9 bytes, past int), and releases the header when the buffer cannot be had.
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
    // The fill pixel is stored blue, green, red to match the copied rows. For a 100x50 image over
    // an 80x40 rendering, rows 0..39 get columns 80..99 and rows 40..49 are filled whole.
    const unsigned char pixel[3] = {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                                    static_cast<unsigned char>(r)};
    for (int y = 0; y < image->nHeight; ++y) {
        const int from = y < rows ? columns : 0;
        unsigned char* out = RowOf(image, y) + 3 * static_cast<size_t>(from);
        for (int x = from; x < image->nWidth; ++x, out += 3) std::memcpy(out, pixel, 3);
    }
}

// The word for each grey level of the bitmap: its brightness times `spread`, with `fixed` set.
void GreyWords(const DJVU::GBitmap& bitmap, uint32_t spread, uint32_t fixed, uint32_t words[256]) {
    // At least two levels, so the division never is by zero. Level 0 maps to 255 and the top level
    // to 0. With four levels, level 1 gives 170, which times 0x01010101 is 0xaaaaaaaa. Levels
    // above the top are clamped to 0.
    const int levels = std::max(bitmap.get_grays(), 2);
    for (int v = 0; v < 256; ++v)
        words[v] = fixed | spread * static_cast<uint32_t>(std::max(255 - v * 255 / (levels - 1), 0));
}

RgbImage* FromPixmap(const DJVU::GPixmap& pixmap, int w, int h, int r, int g, int b, RgbImage* into) {
    RgbImage* image = NewBlankImage(w, h, into);
    if (!image) return nullptr;
    // Only the overlap of the rendering and the requested size is copied, row by row in the
    // library's order.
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
    // A grey pixel's three bytes, and one more: a row is written a word per
    // pixel, each word's last byte written over by the next pixel's. Four
    // equal bytes, in any byte order.
    uint32_t grey[256];
    GreyWords(bitmap, 0x01010101u, 0, grey);
    for (int y = 0; y < rows; ++y) {
        const unsigned char* in = bitmap[y];
        unsigned char* out = RowOf(image, y);
        int x = 0;
        for (; x + 1 < columns; ++x, out += 3) std::memcpy(out, &grey[in[x]], 4);
        // The last pixel of a row gets only its three bytes, so no write reaches past the row's
        // end.
        if (x < columns) std::memcpy(out, &grey[in[x]], 3);
    }
    if (columns < w || rows < h) FillUncovered(image, columns, rows, r, g, b);
    return image;
}

}  // namespace

LibraryPicture RenderLibraryPicture(DJVU::DjVuImage& page, int fullW, int fullH, int x, int y, int w, int h) {
    // The library's y axis points up from the page's bottom edge.
    const DJVU::GRect all(0, 0, fullW, fullH);
    // Top-down y becomes the library's bottom edge: with fullH 1000, y 100 and h 200, the
    // rectangle spans 700 to 900 from the bottom.
    const DJVU::GRect rect(x, fullH - y - h, w, h);
    LibraryPicture picture;
    picture.pixmap = page.get_pixmap(rect, all, 0.0);
    if (!picture.pixmap) picture.bitmap = page.get_bitmap(rect, all, 1);
    return picture;
}

RgbImage* PictureImage(const LibraryPicture& picture, int w, int h, int r, int g, int b, RgbImage* into) {
    if (picture.pixmap) return FromPixmap(*picture.pixmap, w, h, r, g, b, into);
    if (picture.bitmap) return FromBitmap(*picture.bitmap, w, h, r, g, b, into);
    return nullptr;
}

RgbImage* SolidPicture(int w, int h, int r, int g, int b, RgbImage* into) {
    RgbImage* image = NewBlankImage(w, h, into);
    if (image) FillSolidImage(image, r, g, b);
    return image;
}

void FillPaintColumnsFromPicture(const LibraryPicture& picture, int w, int h, int r, int g, int b,
                                 unsigned char* paintBits, long long bytesPerLine, int column) {
    // An unrendered picture leaves the paint bits untouched. Otherwise each row gets w words,
    // starting at word `column`.
    if (!picture.Rendered()) return;
    const int libraryColumns = picture.pixmap ? picture.pixmap->columns() : picture.bitmap->columns();
    const int libraryRows = picture.pixmap ? picture.pixmap->rows() : picture.bitmap->rows();
    const int columns = std::min(libraryColumns, w);
    const int rows = std::min(libraryRows, h);
    const uint32_t background = PaintWord(r, g, b);
    uint32_t grey[256];
    if (picture.bitmap) GreyWords(*picture.bitmap, 0x010101u, 0xff000000u, grey);
    for (int top = 0; top < h; ++top) {
        // The library's rows, as the picture's, go up from the bottom.
        const int row = h - 1 - top;
        uint32_t* out = reinterpret_cast<uint32_t*>(paintBits + bytesPerLine * top) + column;
        int x = 0;
        if (row < rows) {
            if (picture.pixmap) {
                ConvertBgrRow(reinterpret_cast<const unsigned char*>((*picture.pixmap)[row]), out, columns);
            } else {
                ConvertGreyRow((*picture.bitmap)[row], out, columns, picture.bitmap->get_grays(), grey);
            }
            x = columns;
        }
        std::fill(out + x, out + w, background);
    }
}

RgbImage* RenderPageRect(DJVU::DjVuImage& page, int fullW, int fullH, int x, int y, int w, int h, int r, int g,
                         int b, RgbImage* into) {
    return PictureImage(RenderLibraryPicture(page, fullW, fullH, x, y, w, h), w, h, r, g, b, into);
}

GP<DJVU::DjVuImage> CLumenpaneCtrlView::FindDecodedPage(int page) {
    // The walk runs under the pages lock, and the returned smart pointer keeps the decoded image
    // referenced after the lock is released.
    std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
    if (!m_state.m_pDecodedPages) return nullptr;
    ListIterator it;
    for (auto* record = static_cast<DecodedPage*>(ListFirst(m_state.m_pDecodedPages, &it)); record;
         record = static_cast<DecodedPage*>(ListNext(&it)))
        if (record->nPage == page) return record->pImage;
    return nullptr;
}

RgbImage* CLumenpaneCtrlView::GetPageSubImage(int page, int fullW, int fullH, int x, int y, int w, int h,
                                              RgbImage* into) {
    const int n = m_state.m_nPageCount;
    // The rectangle must lie within the full page: with fullW 800 and w 300, x may be 0 to 500.
    if (page < 0 || page > n + 1 || fullW <= 0 || fullH <= 0 || w <= 0 || w > fullW || h <= 0 || h > fullH ||
        x < 0 || y < 0 || x > fullW - w || y > fullH - h)
        return nullptr;
    if (page == 0 || page == n + 1) return SolidPicture(w, h, m_nBkRed, m_nBkGreen, m_nBkBlue, into);

    const GP<DJVU::DjVuImage> image = FindDecodedPage(page);
    if (!image) return nullptr;
    try {
        // Pages of one parity share a lock, so the two adjacent pages of a spread, one odd and one
        // even, can render at once.
        std::lock_guard<std::mutex> lock(m_renderLocks[page % 2]);
        return RenderPageRect(*image, fullW, fullH, x, y, w, h, m_nBkRed, m_nBkGreen, m_nBkBlue, into);
    } catch (const DJVU::GException&) {
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

LibraryPicture CLumenpaneCtrlView::GetPagePicture(int page, int fullW, int fullH, bool* blank) {
    const int n = m_state.m_nPageCount;
    *blank = page == 0 || page == n + 1;
    if (*blank || page < 0 || page > n + 1 || fullW <= 0 || fullH <= 0) return LibraryPicture();
    const GP<DJVU::DjVuImage> image = FindDecodedPage(page);
    if (!image) return LibraryPicture();
    try {
        std::lock_guard<std::mutex> lock(m_renderLocks[page % 2]);
        return RenderLibraryPicture(*image, fullW, fullH, 0, 0, fullW, fullH);
    } catch (const DJVU::GException&) {
        return LibraryPicture();
    } catch (const std::exception&) {
        return LibraryPicture();
    }
}
