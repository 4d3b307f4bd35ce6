#include "viewer/PaintImage.h"

#include <cstdint>

QImage TopDownPaintImage(const RgbImage* image) {
    if (!IsUsableImage(image)) return QImage();
    const int w = image->nWidth;
    const int h = image->nHeight;
    QImage paint(w, h, QImage::Format_RGB32);
    if (paint.isNull()) return paint;
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = image->pData + 3 * static_cast<size_t>(w) * (h - 1 - y);
        auto* out = reinterpret_cast<uint32_t*>(paint.scanLine(y));
        for (int x = 0; x < w; ++x, in += 3) out[x] = 0xff000000u | in[2] << 16 | in[1] << 8 | in[0];
    }
    return paint;
}
