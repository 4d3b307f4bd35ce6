/*
 * Places decoded-page records in CountedAlloc blocks with placement new; freeing runs the
 * destructor first, which releases the image reference, then returns the block so the live-block
 * count balances.
 */
#include "viewer/DecodedPage.h"

#include <new>

#include <DjVuImage.h>

#include "viewer/CountedAlloc.h"

DecodedPage* NewDecodedPage(int page, const GP<DJVU::DjVuImage>& image) {
    void* block = CountedAlloc(sizeof(DecodedPage));
    if (!block) return nullptr;
    auto* record = new (block) DecodedPage();
    record->nPage = page;
    record->pImage = image;
    return record;
}

void FreeDecodedPage(void* element) {
    if (!element) return;
    auto* record = static_cast<DecodedPage*>(element);
    // The library frees the page when this was its last reference.
    record->~DecodedPage();
    CountedFree(record);
}
