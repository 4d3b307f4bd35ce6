#pragma once
// Stretched copies between 24-bit pictures of the page turn, with the three
// raster operations the frames need. One nearest-neighbour rule serves every
// stretch: destination column i of a band dw wide takes source column
// sx + i * sw / dw (integer division), and rows likewise.

#include "viewer/RgbImage.h"

enum class RasterOp {
    Copy,  // the source pixel
    Or,    // destination OR source, byte by byte
    And,   // destination AND source, byte by byte
};

// Source pixels as packed rows of 3 * width bytes, bottom row first, as
// RgbImage holds them; the source may be a packed part of a larger buffer.
struct PixelSource {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
};

inline PixelSource SourceOf(const RgbImage* image) {
    return image ? PixelSource{image->pData, image->nWidth, image->nHeight} : PixelSource{};
}

// Draws the source rectangle (sx, sy, sw, sh) stretched into the destination
// rectangle (dx, dy, dw, dh). Both y are counted from the top edge. A
// rectangle with zero or negative extent draws nothing; destination pixels
// outside the picture and pixels mapped from outside the source are left
// as they are.
void StretchBlit(RgbImage* destination, int dx, int dy, int dw, int dh, const PixelSource& source, int sx, int sy,
                 int sw, int sh, RasterOp op);
