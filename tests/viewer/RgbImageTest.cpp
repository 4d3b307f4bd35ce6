/*
 * Tests the RgbImage helpers: solid creation and filling, size checks, nearest-sample scaling,
 * joining images side by side, copying, and shifting with a band and a strip filling the uncovered
 * area. Pixels are three bytes each in blue, green, red order, in rows of exactly 3*width bytes.
 * Traced writes each pixel's x and y into blue and green and a tag into red, so At can tell where
 * any output pixel came from. The fixture checks in TearDown that g_nLiveBlocks is back at its
 * starting value, so each test must free what it creates and refusals must allocate nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "viewer/CountedAlloc.h"
#include "viewer/RgbImage.h"

namespace {

// An image whose every pixel encodes its own coordinates, so that moved
// pixels can be traced back: b = x, g = y, r = tag.
RgbImage* Traced(int w, int h, int tag) {
    // Coordinates are stored as unsigned char and would wrap above 255; the images here stay
    // within 100x50.
    RgbImage* image = CreateSolidImage(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = image->pData + 3 * (y * w + x);
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>(tag);
        }
    return image;
}

struct Px {
    int x, y, tag;
    bool operator==(const Px& o) const { return x == o.x && y == o.y && tag == o.tag; }
};

Px At(const RgbImage* image, int x, int y) {
    const unsigned char* p = image->pData + 3 * (y * image->nWidth + x);
    return Px{p[0], p[1], p[2]};
}

std::ostream& operator<<(std::ostream& os, const Px& p) { return os << "(" << p.x << "," << p.y << " #" << p.tag << ")"; }

class RgbImageTest : public ::testing::Test {
protected:
    void SetUp() override { m_blocksBefore = g_nLiveBlocks.load(); }
    void TearDown() override { EXPECT_EQ(g_nLiveBlocks.load(), m_blocksBefore) << "blocks leaked"; }
    int m_blocksBefore = 0;
};

TEST_F(RgbImageTest, SolidImageStoresBlueGreenRedAndRefusesBadComponents) {
    // CreateSolidImage takes red, green and blue but stores blue first, so pure red reads back as
    // Px{0,0,255}.
    RgbImage* red = CreateSolidImage(3, 2, 255, 0, 0);
    ASSERT_NE(red, nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(red, i % 3, i / 3), (Px{0, 0, 255}));
    // The 3x2 image has 18 pixel bytes; the block is expected to hold one more byte after them,
    // still zero.
    EXPECT_EQ(red->pData[18], 0) << "the spare byte stays zero";
    red = FreeRgbImage(red);

    // Each component must lie in 0..255, and any one out of range refuses the whole image.
    const int bad[][3] = {{256, 0, 0}, {0, 256, 0}, {0, 0, 256}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (const auto& c : bad) EXPECT_EQ(CreateSolidImage(4, 4, c[0], c[1], c[2]), nullptr);

    // Painting an image over: every pixel, or nothing for a refused colour.
    RgbImage* traced = Traced(5, 3, 9);
    // A refused fill must leave the image as it was, checked here on its last pixel (4,2).
    for (const auto& c : bad) EXPECT_FALSE(FillSolidImage(traced, c[0], c[1], c[2]));
    EXPECT_EQ(At(traced, 4, 2), (Px{4, 2, 9}));
    // A fill with red 7, green 8 and blue 6 reads back as Px{6,8,7}, since blue is stored first.
    EXPECT_TRUE(FillSolidImage(traced, 7, 8, 6));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(At(traced, i % 5, i / 5), (Px{6, 8, 7}));
    FreeRgbImage(traced);
    RgbImage empty{nullptr, 0, 0};
    // An image with no data and a null image are both refused.
    EXPECT_FALSE(FillSolidImage(&empty, 0, 0, 0));
    EXPECT_FALSE(FillSolidImage(nullptr, 0, 0, 0));
}

TEST_F(RgbImageTest, SizesAreCheckedBeforeAnythingIsAllocated) {
    const int before = g_nLiveBlocks.load();
    EXPECT_EQ(CreateSolidImage(-1, 10, 1, 2, 3), nullptr);
    EXPECT_EQ(CreateSolidImage(10, -5, 1, 2, 3), nullptr);
    // 2e9 * 2e9 * 3 overflows any 32-bit size; the test expects a refusal with no block allocated.
    EXPECT_EQ(CreateSolidImage(2000000000, 2000000000, 1, 2, 3), nullptr) << "overflowing block size";
    EXPECT_EQ(g_nLiveBlocks.load(), before);

    // A zero-width image is allocated but not usable, and copying, scaling and joining all refuse
    // it.
    RgbImage* empty = CreateSolidImage(0, 7, 1, 2, 3);
    ASSERT_NE(empty, nullptr) << "width 0 stays accepted";
    EXPECT_FALSE(IsUsableImage(empty));
    EXPECT_EQ(CopyRgbImage(empty), nullptr);
    EXPECT_EQ(ScaleRgbImage(empty, 4, 4), nullptr);
    EXPECT_EQ(JoinImages(empty, empty), nullptr);
    FreeRgbImage(empty);
    EXPECT_EQ(FreeRgbImage(nullptr), nullptr);
}

TEST_F(RgbImageTest, ScaleSamplesNearestFromTheBottomLeft) {
    struct Case {
        int fromW, toW;
        std::vector<int> columns;
    };
    // Output column j takes source column floor(j*fromW/toW). For 2 to 5 that gives 0,0,0,1,1, and
    // for 10 to 5 it picks every second column.
    const Case cases[] = {
        {2, 5, {0, 0, 0, 1, 1}},
        {10, 5, {0, 2, 4, 6, 8}},
        {3, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        RgbImage* source = Traced(c.fromW, 1, 9);
        RgbImage* scaled = ScaleRgbImage(source, c.toW, 1);
        ASSERT_NE(scaled, nullptr);
        for (int j = 0; j < c.toW; ++j) EXPECT_EQ(At(scaled, j, 0).x, c.columns[j]) << c.fromW << "->" << c.toW << " column " << j;
        FreeRgbImage(source);
        FreeRgbImage(scaled);
    }
    // Floating-point products may fall one short of the exact quotient.
    RgbImage* source = Traced(2, 1, 0);
    RgbImage* wide = ScaleRgbImage(source, 98, 1);
    EXPECT_EQ(At(wide, 49, 0).x, 0);
    FreeRgbImage(source);
    FreeRgbImage(wide);
}

TEST_F(RgbImageTest, JoinPutsRowsSideBySideAndRefusesUnequalHeights) {
    RgbImage* left = Traced(4, 2, 1);
    RgbImage* right = Traced(6, 2, 2);
    // Rows of 4*3 = 12 and 6*3 = 18 bytes are laid end to end in each 30-byte row of the result.
    RgbImage* joined = JoinImages(left, right);
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->nWidth, 10);
    ASSERT_EQ(joined->nHeight, 2);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(std::memcmp(joined->pData + 30 * y, left->pData + 12 * y, 12), 0);
        EXPECT_EQ(std::memcmp(joined->pData + 30 * y + 12, right->pData + 18 * y, 18), 0);
    }
    RgbImage* taller = Traced(6, 3, 3);
    // Heights 2 and 3 differ, so the join is refused.
    EXPECT_EQ(JoinImages(left, taller), nullptr);

    // A kept picture of the joined size is written whole; one of another size is not used.
    RgbImage* kept = Traced(10, 2, 9);
    // Given a third image of the joined 10x2 size, JoinImages writes into it and returns it. Given
    // taller (6x3), it returns a different, newly made image instead.
    EXPECT_EQ(JoinImages(left, right, kept), kept);
    EXPECT_EQ(std::memcmp(kept->pData, joined->pData, 60), 0);
    RgbImage* other = JoinImages(left, right, taller);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, taller);
    EXPECT_EQ(std::memcmp(other->pData, joined->pData, 60), 0);
    for (RgbImage* i : {left, right, joined, taller, kept, other}) FreeRgbImage(i);
}

TEST_F(RgbImageTest, CopyIsExact) {
    RgbImage* source = Traced(5, 3, 7);
    RgbImage* copy = CopyRgbImage(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pData, source->pData);
    EXPECT_EQ(std::memcmp(copy->pData, source->pData, 45), 0);
    FreeRgbImage(source);
    FreeRgbImage(copy);
}

// Band rows lie at the end (rows H-ady..H-1) for dy>0 and at the start for dy<0. Strip columns lie
// at the left for dx>0 and at the right for dx<0, covering only the rows outside the band. Every
// other pixel comes from base at (x-dx, y+dy), so with dx=10 and dy=5, pixel (50,10) comes from
// base (40,15).
TEST_F(RgbImageTest, ShiftMovesTheBaseAndFillsFromBandAndStrip) {
    struct Case {
        int dx, dy;
    };
    const int W = 100, H = 50;
    const Case cases[] = {{10, 0}, {-10, 0}, {0, 5}, {0, -5}, {10, 5}, {10, -5}, {-10, 5}, {-10, -5}};
    for (const Case& c : cases) {
        const int adx = std::abs(c.dx), ady = std::abs(c.dy);
        RgbImage* base = Traced(W, H, 1);
        RgbImage* band = ady ? Traced(W, ady, 2) : nullptr;
        // The strip is H-ady rows tall because the band already covers the other ady rows.
        RgbImage* strip = adx ? Traced(adx, H - ady, 3) : nullptr;
        RgbImage* shifted = ShiftImage(base, band, strip, c.dx, c.dy);
        ASSERT_NE(shifted, nullptr) << c.dx << "," << c.dy;
        const int bandFirst = c.dy > 0 ? H - ady : 0;
        // When dy<0 the band takes rows 0..ady-1, so the strip's own row 0 lands at row ady.
        const int stripFirstRow = c.dy < 0 ? ady : 0;
        const int stripFirstColumn = c.dx > 0 ? 0 : W - adx;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Px expected;
                if (ady && y >= bandFirst && y < bandFirst + ady)
                    expected = Px{x, y - bandFirst, 2};
                else if (adx && x >= stripFirstColumn && x < stripFirstColumn + adx)
                    expected = Px{x - stripFirstColumn, y - stripFirstRow, 3};
                else
                    expected = Px{x - c.dx, y + c.dy, 1};
                ASSERT_EQ(At(shifted, x, y), expected) << "shift " << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        for (RgbImage* i : {base, band, strip, shifted}) FreeRgbImage(i);
    }
}

TEST_F(RgbImageTest, ShiftRefusesWithoutLeavingBlocks) {
    RgbImage* base = Traced(100, 50, 1);
    RgbImage* band = Traced(100, 5, 2);
    RgbImage* tallBand = Traced(100, 6, 2);
    RgbImage* strip = Traced(10, 45, 3);
    RgbImage* narrowStrip = Traced(9, 45, 3);
    RgbImage* shortStrip = Traced(10, 44, 3);
    const int before = g_nLiveBlocks.load();
    // The refusals are: no shift at all, a band one row too tall, a strip one column too narrow or
    // one row too short, a missing band or strip for a direction that moves, and a shift by the
    // full width. None of them may leave a block behind.
    EXPECT_EQ(ShiftImage(base, band, strip, 0, 0), nullptr);
    EXPECT_EQ(ShiftImage(base, tallBand, strip, -10, 5), nullptr);
    EXPECT_EQ(ShiftImage(base, band, narrowStrip, -10, 5), nullptr);
    EXPECT_EQ(ShiftImage(base, band, shortStrip, -10, 5), nullptr);
    EXPECT_EQ(ShiftImage(base, nullptr, strip, 10, 5), nullptr);
    EXPECT_EQ(ShiftImage(base, band, nullptr, 10, 5), nullptr);
    EXPECT_EQ(ShiftImage(base, band, strip, 100, 0), nullptr) << "a shift by the whole width";
    EXPECT_EQ(g_nLiveBlocks.load(), before);
    // An image for a direction that does not move is not looked at.
    RgbImage* onlyDown = ShiftImage(base, band, nullptr, 0, 5);
    EXPECT_NE(onlyDown, nullptr);
    for (RgbImage* i : {base, band, tallBand, strip, narrowStrip, shortStrip, onlyDown}) FreeRgbImage(i);
}

}  // namespace
