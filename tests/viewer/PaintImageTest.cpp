// The paint image: every pixel of the bottom-up picture at its top-down
// place, whole or written side by side in parts.

#include <gtest/gtest.h>

#include <random>

#include "viewer/PaintImage.h"

namespace {

RgbImage* RandomImage(int w, int h, std::mt19937& random) {
    RgbImage* image = CreateSolidImage(w, h, 0, 0, 0);
    for (int i = 0; i < 3 * w * h; ++i) image->pData[i] = static_cast<unsigned char>(random());
    return image;
}

// Pixel (x, y) counted from the top, as painting shows it.
QRgb Expected(const RgbImage* image, int x, int y) {
    const unsigned char* p = image->pData + 3 * (image->nWidth * (image->nHeight - 1 - y) + x);
    return qRgb(p[2], p[1], p[0]);
}

}  // namespace

TEST(PaintImage, EveryPixelLandsTopDownWholeOrInParts) {
    std::mt19937 random(7);
    // Widths around the four-pixel steps of the conversions.
    for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 17, 30}) {
        for (int h : {1, 3}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            RgbImage* left = RandomImage(w, h, random);
            RgbImage* right = RandomImage(w + 1, h, random);
            RgbImage* joined = JoinImages(left, right);
            QImage whole;
            FillTopDownPaintImage(joined, whole);
            ASSERT_EQ(whole.size(), QSize(2 * w + 1, h));
            QImage parts(2 * w + 1, h, QImage::Format_RGB32);
            parts.fill(Qt::white);
            FillTopDownPaintColumns(left, parts.bits(), parts.bytesPerLine(), 0);
            FillTopDownPaintColumns(right, parts.bits(), parts.bytesPerLine(), w);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 2 * w + 1; ++x) {
                    ASSERT_EQ(whole.pixel(x, y), Expected(joined, x, y)) << x << "," << y;
                    ASSERT_EQ(parts.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
                }
            FreeRgbImage(left);
            FreeRgbImage(right);
            FreeRgbImage(joined);
        }
    }
}

TEST(PaintImage, AnEmptyPictureGivesANullPaintImage) {
    QImage paint(4, 4, QImage::Format_RGB32);
    FillTopDownPaintImage(nullptr, paint);
    EXPECT_TRUE(paint.isNull());
    RgbImage empty{nullptr, 0, 0};
    paint = QImage(4, 4, QImage::Format_RGB32);
    FillTopDownPaintImage(&empty, paint);
    EXPECT_TRUE(paint.isNull());
}
