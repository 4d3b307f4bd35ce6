// Kept pictures come back only at their own size, and no more are kept than a spread needs.

#include <gtest/gtest.h>

#include "viewer/CountedAlloc.h"
#include "viewer/ImageRecycler.h"

// g_nLiveBlocks counts live allocations. It is used to check what the recycler frees and what it
// still holds.
TEST(ImageRecycler, GivesBackOnlyItsOwnSizesAndKeepsAFewAtMost) {
    const int before = g_nLiveBlocks.load();
    {
        ImageRecycler recycler;
        RgbImage* page = CreateSolidImage(8, 6, 1, 2, 3);
        EXPECT_EQ(recycler.Give(page), nullptr);
        // Sizes must match in order: a 6-by-8 request does not match an 8-by-6 picture.
        EXPECT_EQ(recycler.Take(6, 8), nullptr);
        EXPECT_EQ(recycler.Take(8, 6), page);
        EXPECT_EQ(recycler.Take(8, 6), nullptr) << "taken once";
        recycler.Give(page);

        // The oldest goes when a fifth is given.
        for (int i = 0; i < 4; ++i) recycler.Give(CreateSolidImage(16, 6, 0, 0, 0));
        // Five pictures were given, so the first one, the 8-by-6 page, has been dropped.
        EXPECT_EQ(recycler.Take(8, 6), nullptr);
        EXPECT_EQ(g_nLiveBlocks.load(), before + 8);
        recycler.Give(nullptr);
        // The count is unchanged, so a null given is ignored.
        EXPECT_EQ(g_nLiveBlocks.load(), before + 8);
        recycler.Clear();
        EXPECT_EQ(g_nLiveBlocks.load(), before);
        // This picture is left in the recycler, so only its destructor can free it. The check
        // after the block relies on that.
        recycler.Give(CreateSolidImage(4, 4, 0, 0, 0));
    }
    EXPECT_EQ(g_nLiveBlocks.load(), before) << "freed with the recycler";
}

TEST(ImageRecycler, KeepsOnlyTheSpreadOfTheNewPageSize) {
    const int before = g_nLiveBlocks.load();
    ImageRecycler recycler;
    RgbImage* page = CreateSolidImage(8, 6, 0, 0, 0);
    RgbImage* joined = CreateSolidImage(16, 6, 0, 0, 0);
    recycler.Give(CreateSolidImage(8, 7, 0, 0, 0));
    recycler.Give(page);
    recycler.Give(CreateSolidImage(12, 6, 0, 0, 0));
    recycler.Give(joined);
    // Keeps the 8-by-6 page and the 16-by-6 pair (two pages side by side), and frees the 8-by-7
    // and 12-by-6 pictures.
    recycler.KeepOnlySpreadOf(8, 6);
    EXPECT_EQ(g_nLiveBlocks.load(), before + 4);
    EXPECT_EQ(recycler.Take(8, 6), page);
    EXPECT_EQ(recycler.Take(16, 6), joined);
    EXPECT_EQ(recycler.Take(12, 6), nullptr);
    // Pictures taken out belong to the caller again and must be freed by hand.
    FreeRgbImage(page);
    FreeRgbImage(joined);
}
