#pragma once
// The pictures of a fitted spread. Its two render workers write each page's
// columns of the top-down paint image straight from the library's picture,
// so that the spread can be painted as soon as the slower page is rendered;
// the display worker then fills the joined picture's columns from the
// pages' pictures while it still holds the display lock.

#include <QImage>

#include <atomic>

#include "viewer/ImageRecycler.h"
#include "viewer/PageRendering.h"
#include "viewer/RgbImage.h"

class SpreadCanvas {
public:
    // Over `joined`, a picture of 2 * pageWidth x pageHeight now the
    // canvas's, and a paint image made that size in the buffer of `paint`;
    // Usable() is false when either is missing.
    SpreadCanvas(ImageRecycler& recycler, int pageWidth, int pageHeight, RgbImage* joined, QImage paint);
    // An unused joined picture goes back to the recycler.
    ~SpreadCanvas();
    SpreadCanvas(const SpreadCanvas&) = delete;
    SpreadCanvas& operator=(const SpreadCanvas&) = delete;

    bool Usable() const { return m_joined && !m_paint.isNull(); }
    // Writes a page rendered at the spread's page size into the paint
    // columns of side 0 (left) or 1 (right), the colour (r, g, b) where the
    // library gave less; a picture with nothing rendered places nothing.
    // Called once per side, from any thread.
    void PlacePaint(const LibraryPicture& picture, int side, int r, int g, int b);
    // A blank page's paint columns, all in (r, g, b).
    void PlaceSolidPaint(int side, int r, int g, int b);
    // Both sides placed: the joined picture, now the caller's, and its paint
    // image. The joined picture's pixels are the caller's to fill.
    bool Whole() const { return m_placed == 2; }
    RgbImage* TakeJoined();
    QImage& Paint() { return m_paint; }

private:
    ImageRecycler& m_recycler;
    const int m_pageWidth;
    const int m_pageHeight;
    RgbImage* m_joined;
    QImage m_paint;
    // Taken once, before the render workers start: they must not detach it.
    unsigned char* m_paintBits = nullptr;
    long long m_bytesPerLine = 0;
    std::atomic<int> m_placed{0};
};
