#pragma once
// Pictures of a view kept after use for the next one of the same size. On
// this kind of system a fresh buffer costs a page fault for every 4 kB
// written into it, which for a spread is more than rendering it; a kept one
// costs none.

#include <mutex>
#include <vector>

#include "viewer/RgbImage.h"

class ImageRecycler {
public:
    ImageRecycler() = default;
    ~ImageRecycler() { Clear(); }
    ImageRecycler(const ImageRecycler&) = delete;
    ImageRecycler& operator=(const ImageRecycler&) = delete;

    // A kept image of width x height, its pixels as they were left; null
    // when none has that size.
    RgbImage* Take(int width, int height);
    // Keeps the image for a later Take; the oldest kept one is freed when
    // more would be kept than a spread's pictures. Always null.
    RgbImage* Give(RgbImage* image);
    // Frees every kept image but those of a spread of pages of the given
    // size: the pages and their joined picture.
    void KeepOnlySpreadOf(int pageWidth, int pageHeight);
    // Frees every kept image.
    void Clear();

private:
    std::mutex m_lock;
    std::vector<RgbImage*> m_kept;
};
