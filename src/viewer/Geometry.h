#pragma once
// Pixel rectangles and points of the view; right and bottom are exclusive.

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct PixelPoint {
    int x = 0, y = 0;
};
