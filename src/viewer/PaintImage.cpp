#include "viewer/PaintImage.h"

#include <cstdint>

void FillTopDownPaintImage(const RgbImage* image, QImage& paint) {
    if (!IsUsableImage(image)) {
        paint = QImage();
        return;
    }
    const int w = image->nWidth;
    const int h = image->nHeight;
    // A buffer that is written again costs no fresh pages from the system.
    if (paint.width() != w || paint.height() != h || paint.format() != QImage::Format_RGB32)
        paint = QImage(w, h, QImage::Format_RGB32);
    if (paint.isNull()) return;
    for (int y = 0; y < h; ++y) {
        const unsigned char* in = image->pData + 3 * static_cast<size_t>(w) * (h - 1 - y);
        auto* out = reinterpret_cast<uint32_t*>(paint.scanLine(y));
        for (int x = 0; x < w; ++x, in += 3) out[x] = 0xff000000u | in[2] << 16 | in[1] << 8 | in[0];
    }
}
