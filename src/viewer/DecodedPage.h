#pragma once
// One decoded page of the page view's decoded-page list.

#include <GSmartPointer.h>

namespace DJVU {
class DjVuImage;
}

struct DecodedPage {
    int nPage;  // 1-based
    GP<DJVU::DjVuImage> pImage;
};

// A zero-filled record from CountedAlloc holding the page; null when memory runs out.
DecodedPage* NewDecodedPage(int page, const GP<DJVU::DjVuImage>& image);
// Element free function of the decoded-page list.
void FreeDecodedPage(void* element);
