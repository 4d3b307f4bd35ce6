#include "pageturn/TurnBlit.h"

#include <cstring>
#include <vector>

namespace {

// The source index that destination index i of a band of `extent` takes.
int NearestSource(int start, long long i, int sourceExtent, int extent) {
    return start + static_cast<int>(i * sourceExtent / extent);
}

void Combine(unsigned char* out, const unsigned char* in, size_t bytes, RasterOp op) {
    switch (op) {
    case RasterOp::Copy:
        std::memcpy(out, in, bytes);
        break;
    case RasterOp::Or:
        for (size_t k = 0; k < bytes; ++k) out[k] |= in[k];
        break;
    case RasterOp::And:
        for (size_t k = 0; k < bytes; ++k) out[k] &= in[k];
        break;
    }
}

}  // namespace

void StretchBlit(RgbImage* destination, int dx, int dy, int dw, int dh, const PixelSource& source, int sx, int sy,
                 int sw, int sh, RasterOp op) {
    if (!IsUsableImage(destination) || !source.pixels || source.width <= 0 || source.height <= 0) return;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const int W = destination->nWidth;
    const int H = destination->nHeight;

    // The destination columns that land inside the picture and read inside the source.
    std::vector<int> columns;
    int firstColumn = -1;
    for (int i = 0; i < dw; ++i) {
        const int x = dx + i;
        const int from = NearestSource(sx, i, sw, dw);
        const bool usable = x >= 0 && x < W && from >= 0 && from < source.width;
        if (!usable) {
            if (firstColumn >= 0) break;  // the usable columns form one run
            continue;
        }
        if (firstColumn < 0) firstColumn = x;
        columns.push_back(from);
    }
    if (columns.empty()) return;
    // A 1:1 run reads contiguous source bytes and is copied in one piece.
    const bool contiguous = columns.back() - columns.front() + 1 == static_cast<int>(columns.size());
    const size_t runBytes = 3 * columns.size();
    std::vector<unsigned char> row(contiguous ? 0 : runBytes);

    for (int j = 0; j < dh; ++j) {
        const int y = dy + j;
        const int from = NearestSource(sy, j, sh, dh);
        if (y < 0 || y >= H || from < 0 || from >= source.height) continue;
        // Both pictures store their bottom row first.
        const unsigned char* in =
            source.pixels + 3 * (static_cast<size_t>(source.height - 1 - from) * source.width);
        unsigned char* out =
            destination->pData + 3 * (static_cast<size_t>(H - 1 - y) * W + static_cast<size_t>(firstColumn));
        if (contiguous) {
            Combine(out, in + 3 * static_cast<size_t>(columns.front()), runBytes, op);
            continue;
        }
        for (size_t k = 0; k < columns.size(); ++k) {
            const unsigned char* p = in + 3 * static_cast<size_t>(columns[k]);
            row[3 * k] = p[0];
            row[3 * k + 1] = p[1];
            row[3 * k + 2] = p[2];
        }
        Combine(out, row.data(), runBytes, op);
    }
}
