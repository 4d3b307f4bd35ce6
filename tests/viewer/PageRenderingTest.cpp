// Page rectangles rendered by the view against the library's own renderer.

#include <gtest/gtest.h>

#include <vector>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"
#include "viewer/PageRendering.h"
#include "viewer/PaintImage.h"

namespace {

struct Rect {
    int x, y, w, h;
};

// The whole page, its corners and edges, and an odd-sized inner piece.
const Rect kRects[] = {{0, 0, 400, 520},  {0, 0, 96, 80},   {304, 0, 96, 80},  {0, 440, 96, 80},
                       {304, 440, 96, 80}, {123, 211, 57, 33}, {0, 517, 400, 3}, {399, 0, 1, 520}};

// Opens the document in a hosted view and waits for the page to decode. For each rectangle of a
// 400x520 rendering, it compares the view's sub-image with the one the library renders. The sizes
// must match, and MaxDifference fails the rectangle if it is negative or above the tolerance.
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

// A grey picture of `grays` levels or a colour one, rows x columns, every
// pixel different enough to show a misplaced one.
LibraryPicture HandMadePicture(bool colour, int grays, int rows, int columns) {
    // In colour, r = 40y+x, g = 7x+3 and b = 200-y, so pixel (y=1, x=2) gets 42, 17 and 198. In
    // grey, the value is (x+2y) % grays, so with 5 levels pixel (x=3, y=1) is 0 and its neighbour
    // x=4 is 1.
    LibraryPicture picture;
    if (colour) {
        // GPixmap and GBitmap are created rows first, then columns, and are then indexed [y][x].
        picture.pixmap = DJVU::GPixmap::create(rows, columns);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                DJVU::GPixel& p = (*picture.pixmap)[y][x];
                p.r = static_cast<unsigned char>(40 * y + x);
                p.g = static_cast<unsigned char>(7 * x + 3);
                p.b = static_cast<unsigned char>(200 - y);
            }
    } else {
        picture.bitmap = DJVU::GBitmap::create(rows, columns);
        picture.bitmap->set_grays(grays);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) (*picture.bitmap)[y][x] = static_cast<unsigned char>((x + 2 * y) % grays);
    }
    return picture;
}

}  // namespace

// The canvas paints a page straight from the library's picture: every pixel
// as painting the page's picture would give it, only in the page's columns,
// with the background where the library gave less than the page.
TEST(PageRendering, PaintColumnsFromTheLibrarysPictureMatchThoseOfThePagesPicture) {
    struct Case {
        bool colour;
        int grays, rows, columns, w;
    };
    // Rows of 256 grey levels go sixteen pixels a step: widths around the steps.
    const Case cases[] = {{false, 2, 6, 8, 8},    {false, 5, 6, 8, 8},    {false, 256, 6, 8, 8},
                          {true, 0, 6, 8, 8},     {false, 4, 4, 5, 8},    {true, 0, 3, 8, 8},
                          {true, 0, 6, 6, 8},     {false, 256, 6, 16, 16}, {false, 256, 6, 33, 33},
                          {false, 256, 3, 47, 50}, {false, 5, 6, 40, 40}};
    // Painting starts at column 3 in a buffer that is w+6 wide, so columns 0..2 and w+3..w+5 lie
    // outside the page. There both paths must leave the marker value.
    const int h = 6, column = 3;
    // The cases where the picture is smaller than the page (4x5 or 3x8 in 8, 3x47 in 50) make the
    // direct path fill the background 10,20,30 where the picture ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.colour ? "colour " : "grey ") << c.grays << " " << c.rows << "x"
                                        << c.columns << " in " << c.w);
        const int w = c.w, paintWidth = w + 6;
        const LibraryPicture picture = HandMadePicture(c.colour, c.grays, c.rows, c.columns);
        // The reference path first builds the page's own w x h picture with that background and
        // then paints it. The direct path must give the same words without building that image.
        RgbImage* page = PictureImage(picture, w, h, 10, 20, 30);
        ASSERT_NE(page, nullptr);
        // Both buffers start with the same marker, so a pixel that one path writes and the other
        // leaves alone shows up as a difference.
        std::vector<uint32_t> expected(paintWidth * h, 0x12345678u), direct(expected);
        const long long bytesPerLine = 4LL * paintWidth;
        FillTopDownPaintColumns(page, reinterpret_cast<unsigned char*>(expected.data()), bytesPerLine, column);
        FillPaintColumnsFromPicture(picture, w, h, 10, 20, 30, reinterpret_cast<unsigned char*>(direct.data()),
                                    bytesPerLine, column);
        EXPECT_EQ(direct, expected);
        FreeRgbImage(page);
    }
}

TEST(PageRendering, ColourPagesMatchTheLibrarysRenderer) {
    ExpectMatchesDdjvu(fixtures::SampleDocument("lizard2007.djvu"), 1, 0);
    ExpectMatchesDdjvu(fixtures::SampleDocument("djvu3spec.djvu"), 1, 0);
}

// Colour pages must match exactly, while this grey page may differ by one level per sample.
TEST(PageRendering, GreyPagesMatchWithinOneLevel) {
    ExpectMatchesDdjvu(fixtures::SampleDocument("djvu2spec.djvu"), 2, 1);
}

TEST(PageRendering, BlankPagesAndRefusals) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu2spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    // Pages 0 and n+1, just outside the document, still give a solid 128 grey image; -1 and n+2
    // are refused.
    const int n = view->m_state.m_nPageCount;
    ASSERT_EQ(n, 39);
    for (int page : {0, n + 1}) {
        RgbImage* blank = view->GetPageSubImage(page, 400, 520, 37, 91, 120, 70);
        ASSERT_NE(blank, nullptr);
        EXPECT_TRUE(IsSolid(blank, 0, 0, 120, 70, 128, 128, 128));
        FreeRgbImage(blank);
    }
    // The refused cases are: pages outside 0..n+1, a zero width or height, a rectangle running
    // past the right edge (1+400 > 400) or the bottom (511+10 > 520), a zero full width, a
    // negative x, and a page not yet decoded.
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
    // A rectangle exactly as wide as the page is accepted, so the edge checks refuse only an
    // overshoot.
    RgbImage* whole = view->GetPageSubImage(1, 400, 520, 0, 0, 400, 10);
    EXPECT_NE(whole, nullptr);
    FreeRgbImage(whole);
}
