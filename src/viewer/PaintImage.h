#pragma once
// The shown picture as painting wants it: top row first, four bytes a pixel,
// so that a repaint is one plain copy.

#include <QImage>

#include "viewer/RgbImage.h"

// Makes `paint` a top-down copy of a bottom-up picture, in its own buffer
// when that has the picture's size; a null image for a null or empty picture.
void FillTopDownPaintImage(const RgbImage* image, QImage& paint);
