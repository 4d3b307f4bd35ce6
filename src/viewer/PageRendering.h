#pragma once
// A rectangle of one decoded page rendered into an image buffer.

#include "viewer/RgbImage.h"

namespace DJVU {
class DjVuImage;
}

// The rectangle x, y (from the top), w x h of the page scaled to fullW x fullH,
// exactly w x h pixels; where the library gives less the rest is the colour
// (r, g, b). In `into` instead of a new image when that is w x h. Null when
// the library renders nothing or memory runs out; the library's exceptions
// pass through. The arguments must lie inside the page.
RgbImage* RenderPageRect(DJVU::DjVuImage& page, int fullW, int fullH, int x, int y, int w, int h, int r, int g,
                         int b, RgbImage* into = nullptr);
