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

// Element free function of the decoded-page list.
void FreeDecodedPage(void* element);
