/*
 * Allocates, fills, scales, joins, pastes, copies and shifts bottom-up blue-green-red images.
 * Every new image comes from NewImage, which checks the byte count and adds one spare byte, and
 * FreeRgbImage gives back both of its blocks. Most functions first check their inputs with
 * IsUsableImage and refuse with null or false. Row and Pixel address rows in stored order, so row
 * 0 is the picture's bottom.
 */
#include "viewer/RgbImage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "viewer/CountedAlloc.h"

namespace {

// Pixel bytes of a width x height image, or -1 when the size is negative
// or does not fit in memory arithmetic.
long long PixelBytes(long long width, long long height) {
    if (width < 0 || height < 0) return -1;
    // The bound keeps 3 * width * height under a quarter of INT64_MAX, so the spare byte added
    // later cannot overflow; a zero width skips the division and gives 0 bytes.
    if (width != 0 && height > (INT64_MAX / 4) / 3 / width) return -1;
    return 3 * width * height;
}

RgbImage* NewImage(int width, int height) {
    // Zero sizes pass: a 0 x h image gets only the spare byte and is not usable afterwards.
    long long bytes = PixelBytes(width, height);
    if (bytes < 0) return nullptr;
    auto* image = static_cast<RgbImage*>(CountedAlloc(sizeof(RgbImage)));
    if (!image) return nullptr;
    image->nWidth = width;
    image->nHeight = height;
    // One spare byte after the pixels, as the painters expect.
    image->pData = static_cast<unsigned char*>(CountedAlloc(bytes + 1));
    // The header is freed when its pixels cannot be had, so a failure leaves nothing allocated.
    if (!image->pData) {
        CountedFree(image);
        return nullptr;
    }
    return image;
}

// Widened to size_t before multiplying, so large images do not overflow int offsets.
size_t RowBytes(const RgbImage* image) { return 3 * static_cast<size_t>(image->nWidth); }

unsigned char* Row(const RgbImage* image, int y) { return image->pData + static_cast<size_t>(y) * RowBytes(image); }

unsigned char* Pixel(const RgbImage* image, int x, int y) { return Row(image, y) + 3 * static_cast<size_t>(x); }

}  // namespace

bool IsUsableImage(const RgbImage* image) {
    // Negative sizes are never usable: every function below would index with them.
    return image && image->nWidth > 0 && image->nHeight > 0 && image->pData;
}

namespace {

bool IsColour(int r, int g, int b) { return r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255; }

}  // namespace

RgbImage* CreateSolidImage(int width, int height, int r, int g, int b) {
    if (!IsColour(r, g, b)) return nullptr;
    RgbImage* image = NewImage(width, height);
    if (!image) return nullptr;
    // A zero-sized image is still returned; the fill is skipped because FillSolidImage would
    // refuse it.
    if (width > 0 && height > 0) FillSolidImage(image, r, g, b);
    return image;
}

bool FillSolidImage(RgbImage* image, int r, int g, int b) {
    if (!IsColour(r, g, b) || !IsUsableImage(image)) return false;
    const unsigned char pixel[3] = {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                                    static_cast<unsigned char>(r)};
    // The first row pixel by pixel, the others copies of it.
    unsigned char* first = Row(image, 0);
    for (int x = 0; x < image->nWidth; ++x) std::memcpy(first + 3 * static_cast<size_t>(x), pixel, 3);
    for (int y = 1; y < image->nHeight; ++y) std::memcpy(Row(image, y), first, RowBytes(image));
    return true;
}

RgbImage* ScaleRgbImage(const RgbImage* source, int width, int height) {
    if (!IsUsableImage(source)) return nullptr;
    RgbImage* image = NewImage(width, height);
    if (!image) return nullptr;
    // Nearest source pixel by truncation: 4 source columns scaled to 3 read columns 0, 1 (1.33)
    // and 2 (2.67).
    const double columnRatio = static_cast<double>(source->nWidth) / width;
    const double rowRatio = static_cast<double>(source->nHeight) / height;
    for (int i = 0; i < height; ++i) {
        const int sourceRow = static_cast<int>(i * rowRatio);
        unsigned char* out = Row(image, i);
        for (int j = 0; j < width; ++j) {
            const int sourceColumn = static_cast<int>(j * columnRatio);
            std::memcpy(out + 3 * static_cast<size_t>(j), Pixel(source, sourceColumn, sourceRow), 3);
        }
    }
    return image;
}

RgbImage* JoinImages(const RgbImage* left, const RgbImage* right, RgbImage* into) {
    if (!IsUsableImage(left) || !IsUsableImage(right)) return nullptr;
    if (left->nHeight != right->nHeight) return nullptr;
    // Checked as a subtraction so the sum itself never overflows int.
    if (left->nWidth > INT32_MAX - right->nWidth) return nullptr;
    const int width = left->nWidth + right->nWidth;
    // `into` is reused only when it has the joined size exactly; otherwise a new image is made.
    const bool fits = IsUsableImage(into) && into->nWidth == width && into->nHeight == left->nHeight;
    RgbImage* image = fits ? into : NewImage(width, left->nHeight);
    if (!image) return nullptr;
    for (int y = 0; y < image->nHeight; ++y) {
        unsigned char* out = Row(image, y);
        std::memcpy(out, Row(left, y), RowBytes(left));
        std::memcpy(out + RowBytes(left), Row(right, y), RowBytes(right));
    }
    return image;
}

bool PasteImage(const RgbImage* part, RgbImage* whole, int column) {
    if (!IsUsableImage(part) || !IsUsableImage(whole) || part->nHeight != whole->nHeight) return false;
    // Written as a subtraction so column + part width cannot overflow; column must leave room for
    // the whole part.
    if (column < 0 || column > whole->nWidth - part->nWidth) return false;
    for (int y = 0; y < part->nHeight; ++y) std::memcpy(Pixel(whole, column, y), Row(part, y), RowBytes(part));
    return true;
}

RgbImage* FreeRgbImage(RgbImage* image) {
    if (!image) return nullptr;
    image->pData = static_cast<unsigned char*>(CountedFree(image->pData));
    CountedFree(image);
    return nullptr;
}

RgbImage* CopyRgbImage(const RgbImage* source) {
    if (!IsUsableImage(source)) return nullptr;
    RgbImage* image = NewImage(source->nWidth, source->nHeight);
    if (!image) return nullptr;
    std::memcpy(image->pData, source->pData, RowBytes(source) * static_cast<size_t>(source->nHeight));
    return image;
}

RgbImage* ShiftImage(const RgbImage* base, const RgbImage* band, const RgbImage* strip, int dx, int dy) {
    if (!IsUsableImage(base)) return nullptr;
    // With no shift at all there is nothing to build.
    if (dx == 0 && dy == 0) return nullptr;
    if (dx != 0 && !IsUsableImage(strip)) return nullptr;
    if (dy != 0 && !IsUsableImage(band)) return nullptr;
    const int W = base->nWidth;
    const int H = base->nHeight;
    const int adx = std::abs(dx);
    const int ady = std::abs(dy);
    // A shift by the whole picture or more leaves nothing of the base to keep.
    if (adx >= W || ady >= H) return nullptr;
    if (dy != 0 && (band->nWidth != W || band->nHeight != ady)) return nullptr;
    // The strip covers only the kept rows; the band, full width, covers the rest.
    if (dx != 0 && (strip->nWidth != adx || strip->nHeight != H - ady)) return nullptr;
    RgbImage* image = NewImage(W, H);
    if (!image) return nullptr;

    // Rows that the band covers, and the base rows that the rest comes from.
    const int bandFirstRow = dy > 0 ? H - ady : 0;
    const int keptFirstRow = dy < 0 ? ady : 0;
    const int keptRows = H - ady;
    const int baseFirstRow = dy > 0 ? ady : 0;
    if (dy != 0)
        for (int k = 0; k < ady; ++k) std::memcpy(Row(image, bandFirstRow + k), Row(band, k), RowBytes(band));

    // Columns that the strip covers, and the base columns that the rest comes from.
    const int stripColumn = dx > 0 ? 0 : W - adx;
    const int keptColumn = dx > 0 ? adx : 0;
    const int baseColumn = dx < 0 ? adx : 0;
    const size_t keptBytes = 3 * static_cast<size_t>(W - adx);
    for (int k = 0; k < keptRows; ++k) {
        const int y = keptFirstRow + k;
        std::memcpy(Pixel(image, keptColumn, y), Pixel(base, baseColumn, baseFirstRow + k), keptBytes);
        if (dx != 0) std::memcpy(Pixel(image, stripColumn, y), Row(strip, k), RowBytes(strip));
    }
    return image;
}
