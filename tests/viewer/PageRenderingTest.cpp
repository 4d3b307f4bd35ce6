// Page rectangles rendered by the view against the library's own renderer.

#include <gtest/gtest.h>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"

namespace {

struct Rect {
    int x, y, w, h;
};

// The whole page, its corners and edges, and an odd-sized inner piece.
const Rect kRects[] = {{0, 0, 400, 520},  {0, 0, 96, 80},   {304, 0, 96, 80},  {0, 440, 96, 80},
                       {304, 440, 96, 80}, {123, 211, 57, 33}, {0, 517, 400, 3}, {399, 0, 1, 520}};

void ExpectMatchesDdjvu(const std::string& path, int page, int tolerance) {
    HostedView host;
    ASSERT_EQ(host.view->OpenLocalFile(path), 0);
    ASSERT_TRUE(host.view->WaitForPages(page, page));
    for (const Rect& r : kRects) {
        RgbImage* image = host.view->GetPageSubImage(page, 400, 520, r.x, r.y, r.w, r.h);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->nWidth, r.w);
        EXPECT_EQ(image->nHeight, r.h);
        const RgbPicture reference = RenderWithDdjvu(path, page, 400, 520, r.x, r.y, r.w, r.h);
        const int difference = MaxDifference(image, 0, 0, reference);
        EXPECT_GE(difference, 0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_LE(difference, tolerance) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        FreeRgbImage(image);
    }
}

}  // namespace

TEST(PageRendering, ColourPagesMatchTheLibrarysRenderer) {
    ExpectMatchesDdjvu(fixtures::SampleDocument("lizard2007.djvu"), 1, 0);
    ExpectMatchesDdjvu(fixtures::SampleDocument("djvu3spec.djvu"), 1, 0);
}

TEST(PageRendering, GreyPagesMatchWithinOneLevel) {
    ExpectMatchesDdjvu(fixtures::SampleDocument("djvu2spec.djvu"), 2, 1);
}

TEST(PageRendering, BlankPagesAndRefusals) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu2spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    const int n = view->m_state.m_nPageCount;
    ASSERT_EQ(n, 39);
    for (int page : {0, n + 1}) {
        RgbImage* blank = view->GetPageSubImage(page, 400, 520, 37, 91, 120, 70);
        ASSERT_NE(blank, nullptr);
        EXPECT_TRUE(IsSolid(blank, 0, 0, 120, 70, 128, 128, 128));
        FreeRgbImage(blank);
    }
    struct Refused {
        int page, fullW, fullH, x, y, w, h;
    } refused[] = {
        {-1, 400, 520, 0, 0, 10, 10}, {n + 2, 400, 520, 0, 0, 10, 10}, {1, 400, 520, 0, 0, 0, 10},
        {1, 400, 520, 0, 0, 10, 0},   {1, 400, 520, 1, 0, 400, 10},    {1, 400, 520, 0, 511, 10, 10},
        {1, 0, 520, 0, 0, 10, 10},    {1, 400, 520, -1, 0, 10, 10},
        {30, 400, 520, 0, 0, 10, 10},  // a page that is not decoded
    };
    for (const Refused& r : refused) {
        RgbImage* image = view->GetPageSubImage(r.page, r.fullW, r.fullH, r.x, r.y, r.w, r.h);
        EXPECT_EQ(image, nullptr) << r.page << " " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        FreeRgbImage(image);
    }
    RgbImage* whole = view->GetPageSubImage(1, 400, 520, 0, 0, 400, 10);
    EXPECT_NE(whole, nullptr);
    FreeRgbImage(whole);
}
