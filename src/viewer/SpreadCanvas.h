#pragma once
// The pictures of a fitted spread that its two render workers fill as each
// page is rendered, each in its own columns: the joined picture and its
// top-down paint image. The display worker then shows them as they are,
// with no joining or converting left after the slower page.

#include <QImage>

#include <atomic>

#include "viewer/ImageRecycler.h"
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
    // Copies a rendered page of the spread's page size into the columns of
    // side 0 (left) or 1 (right); called once per side, from any thread.
    void Place(const RgbImage* page, int side);
    // Both sides placed: the joined picture, now the caller's, and its paint image.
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
