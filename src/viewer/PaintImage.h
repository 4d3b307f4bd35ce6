#pragma once
// The shown picture as painting wants it: top row first, four bytes a pixel,
// so that a repaint is one plain copy.

#include <QImage>

#include <cstdint>

#include "viewer/RgbImage.h"

// One colour as a word of the paint image, 0xffRRGGBB.
inline uint32_t PaintWord(int r, int g, int b) {
    return 0xff000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// One row of blue, green, red bytes as the paint image's words.
void ConvertBgrRow(const unsigned char* in, uint32_t* out, int width);

// One row of a grey picture of `grays` levels as the paint image's words,
// `words` giving the opaque word of each level; for 256 levels they must be
// those of brightness 255 - level, which are then computed, not looked up.
void ConvertGreyRow(const unsigned char* in, uint32_t* out, int width, int grays, const uint32_t words[256]);

// Makes `paint` a top-down copy of a bottom-up picture, in its own buffer
// when that has the picture's size; a null image for a null or empty picture.
void FillTopDownPaintImage(const RgbImage* image, QImage& paint);

// Makes `paint` a width x height paint image, keeping its buffer when it has
// that size already; false when there is no memory for it.
bool FitPaintImage(QImage& paint, int width, int height);

// Writes a usable bottom-up picture top-down into the columns of a paint
// image from `column` on; the paint image has the picture's height and room
// for its width there. Pictures side by side can be written by different
// threads at once: each writes only its own columns.
void FillTopDownPaintColumns(const RgbImage* image, unsigned char* paintBits, long long bytesPerLine, int column);
