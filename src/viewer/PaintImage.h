#pragma once
// The shown picture as painting wants it: top row first, four bytes a pixel,
// so that a repaint is one plain copy.

#include <QImage>

#include "viewer/RgbImage.h"

// A top-down copy of a bottom-up picture; a null image for a null or empty picture.
QImage TopDownPaintImage(const RgbImage* image);
