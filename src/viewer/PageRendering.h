#pragma once
// A rectangle of one decoded page rendered into an image buffer.

#include <GBitmap.h>
#include <GPixmap.h>

#include "viewer/RgbImage.h"

namespace DJVU {
class DjVuImage;
}

// A rectangle of a page as the library renders it: in colour, or else in
// grey levels; neither when it renders nothing.
struct LibraryPicture {
    GP<DJVU::GPixmap> pixmap;
    GP<DJVU::GBitmap> bitmap;
    bool Rendered() const { return pixmap || bitmap; }
};

// The rectangle x, y (from the top), w x h of the page scaled to fullW x fullH,
// exactly w x h pixels; where the library gives less the rest is the colour
// (r, g, b). In `into` instead of a new image when that is w x h. Null when
// the library renders nothing or memory runs out; the library's exceptions
// pass through. The arguments must lie inside the page.
RgbImage* RenderPageRect(DJVU::DjVuImage& page, int fullW, int fullH, int x, int y, int w, int h, int r, int g,
                         int b, RgbImage* into = nullptr);

// The library's side of RenderPageRect: the rectangle as it renders it.
LibraryPicture RenderLibraryPicture(DJVU::DjVuImage& page, int fullW, int fullH, int x, int y, int w, int h);
// The other side: a rendered picture as the w x h image RenderPageRect gives.
RgbImage* PictureImage(const LibraryPicture& picture, int w, int h, int r, int g, int b, RgbImage* into = nullptr);
// The whole picture in one colour, in `into` when that is w x h.
RgbImage* SolidPicture(int w, int h, int r, int g, int b, RgbImage* into);
// Writes a rendered picture top-down into the columns of a paint image from
// `column` on, exactly as FillTopDownPaintColumns writes its PictureImage.
void FillPaintColumnsFromPicture(const LibraryPicture& picture, int w, int h, int r, int g, int b,
                                 unsigned char* paintBits, long long bytesPerLine, int column);
