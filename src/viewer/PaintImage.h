#pragma once
// The shown picture as painting wants it: top row first, four bytes a pixel,
// so that a repaint is one plain copy.

#include <QImage>

#include "viewer/RgbImage.h"

#include <cstdint>

// One row of blue, green, red bytes as the paint image's 0xffRRGGBB words.
void ConvertBgrRow(const unsigned char* in, uint32_t* out, int width);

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
