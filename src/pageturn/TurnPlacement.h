#pragma once
// Where a turn frame goes in the view: the view's geometry as a painter
// reads it, and the placement of a frame of the composite's size.

#include "viewer/Geometry.h"

struct TurnCanvas {
    PixelRect view;    // the view rectangle (its left edge may be -1)
    PixelRect client;  // the client rectangle
    int scrollX = 0;
    int scrollY = 0;
    bool zoomed = false;
    int background[3] = {128, 128, 128};  // red, green, blue
};

// Top-left corner of a frame of cw x ch. A centred frame is measured from
// 0, not from the view's left edge, as the spread is.
PixelPoint PlaceTurnFrame(const TurnCanvas& canvas, int cw, int ch);
