// The one nearest-neighbour rule of the page turn's stretched copies, its
// raster operations and its clipping.

#include <gtest/gtest.h>

#include "TurnTestSupport.h"
#include "pageturn/TurnBlit.h"

using turntest::Origin;
using turntest::OriginAt;
using turntest::PagePicture;

namespace {

// Frees both pictures at the end of each loop pass, even after a failed expectation, because
// EXPECT does not leave the scope.
struct Pictures {
    RgbImage* destination;
    RgbImage* source;
    ~Pictures() {
        FreeRgbImage(destination);
        FreeRgbImage(source);
    }
};

TEST(TurnBlit, StretchesShrinksAndClipsByOneRule) {
    struct Case {
        const char* name;
        int dx, dy, dw, dh, sx, sw;
        // Destination column -> source column (or -1: untouched), checked on row 1.
        std::vector<int> wanted;
    };
    // Destination column x reads source column sx + x*sw/dw. For "doubled", 8 wide from 4, that
    // gives 0,0,1,1,… For "halved", 3 wide from 6, it gives 0,2,4. In "left of the picture",
    // destination columns -3..1 take source 0..4, so only 3 and 4 land. In "source past its end",
    // source columns 6..9 are wanted but only 6 and 7 exist.
    const Case cases[] = {
        {"one to one", 2, 0, 3, 4, 1, 3, {-1, -1, 1, 2, 3, -1, -1, -1}},
        {"doubled", 0, 0, 8, 4, 0, 4, {0, 0, 1, 1, 2, 2, 3, 3}},
        {"halved", 0, 0, 3, 4, 0, 6, {0, 2, 4, -1, -1, -1, -1, -1}},
        {"three into two", 0, 0, 2, 4, 0, 3, {0, 1, -1, -1, -1, -1, -1, -1}},
        {"left of the picture", -3, 0, 5, 4, 0, 5, {3, 4, -1, -1, -1, -1, -1, -1}},
        {"past the right edge", 6, 0, 5, 4, 0, 5, {-1, -1, -1, -1, -1, -1, 0, 1}},
        {"source from before its start", 0, 0, 4, 4, -2, 4, {-1, -1, 0, 1, -1, -1, -1, -1}},
        {"source past its end", 0, 0, 4, 4, 6, 4, {6, 7, -1, -1, -1, -1, -1, -1}},
        {"no width", 0, 0, 0, 4, 0, 4, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"negative width", 4, 0, -2, 4, 0, 2, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {"negative source width", 0, 0, 4, 4, 4, -2, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each picture carries its own tag, so OriginAt can tell which picture and which column a
        // pixel came from.
        Pictures p{PagePicture(1, 8, 4), PagePicture(2, 8, 4)};
        StretchBlit(p.destination, c.dx, c.dy, c.dw, c.dh, SourceOf(p.source), c.sx, 0, c.sw, 4, RasterOp::Copy);
        for (int x = 0; x < 8; ++x) {
            // An untouched column must still hold the destination's own pixel for that column.
            const Origin wanted = c.wanted[x] < 0 ? Origin{1, x} : Origin{2, c.wanted[x]};
            EXPECT_EQ(OriginAt(p.destination, x, 1), wanted) << "column " << x;
        }
    }
}

TEST(TurnBlit, RowsCountFromTheTopAndStretchLikeColumns) {
    // Source rows 0..2 from the top, each of its own colour; 3 rows into 6 from row 1 down.
    RgbImage* source = CreateSolidImage(1, 3, 0, 0, 0);
    // Rows are stored bottom-up, three bytes apart in this one-pixel-wide image, so row 0 from the
    // top is the last stored row. Only the first byte of each pixel is set.
    for (int row = 0; row < 3; ++row) source->pData[3 * (2 - row)] = static_cast<unsigned char>(10 + row);
    RgbImage* destination = CreateSolidImage(1, 8, 0, 0, 99);
    StretchBlit(destination, 0, 1, 1, 6, SourceOf(source), 0, 0, 1, 3, RasterOp::Copy);
    std::vector<int> rows;
    for (int y = 0; y < 8; ++y) rows.push_back(turntest::PixelAt(destination, 0, y)[0]);
    // Three rows are stretched to six starting at row 1, so each source row is written twice, and
    // rows 0 and 7 keep their 99.
    EXPECT_EQ(rows, (std::vector<int>{99, 10, 10, 11, 11, 12, 12, 99}));
    // Rows below the picture are not written.
    StretchBlit(destination, 0, 6, 1, 6, SourceOf(source), 0, 0, 1, 3, RasterOp::Copy);
    // Destination rows 6..11 map to source rows 0,0,1,1,2,2. Only rows 6 and 7 exist, so row 7
    // gets source row 0.
    EXPECT_EQ(turntest::PixelAt(destination, 0, 7)[0], 10);
    FreeRgbImage(source);
    FreeRgbImage(destination);
}

TEST(TurnBlit, OrAndAndCombineByteByByte) {
    RgbImage* destination = CreateSolidImage(2, 1, 0x0F, 0xF0, 0x33);
    RgbImage* source = CreateSolidImage(2, 1, 0x3C, 0x3C, 0x55);
    StretchBlit(destination, 0, 0, 1, 1, SourceOf(source), 0, 0, 1, 1, RasterOp::Or);
    StretchBlit(destination, 1, 0, 1, 1, SourceOf(source), 0, 0, 1, 1, RasterOp::And);
    const unsigned char* ored = destination->pData;
    const unsigned char* anded = destination->pData + 3;
    // The last colour argument of CreateSolidImage is stored in byte 0, so each byte is compared
    // with its matching byte.
    EXPECT_EQ(ored[0], 0x33 | 0x55);
    EXPECT_EQ(ored[1], 0xF0 | 0x3C);
    EXPECT_EQ(ored[2], 0x0F | 0x3C);
    EXPECT_EQ(anded[0], 0x33 & 0x55);
    EXPECT_EQ(anded[1], 0xF0 & 0x3C);
    EXPECT_EQ(anded[2], 0x0F & 0x3C);
    FreeRgbImage(source);
    FreeRgbImage(destination);
}

}  // namespace
