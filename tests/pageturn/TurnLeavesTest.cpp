// The leaf of each style over the composite, pixel for pixel, at a page
// width of 400: slot 0 is page 10, the faces of the leaf pages 11 (slot 1)
// and 12 (slot 2), slot 3 page 13.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TurnTestSupport.h"
#include "pageturn/TurnLeaves.h"

using turntest::PagePicture;
using ColumnRun = turntest::Run;
using turntest::RunsOfRow;

namespace {

constexpr int kW = 400;
constexpr int kH = 2;

struct Spread {
    RgbImage* slot[4];
    RgbImage* frame;
    Spread() {
        for (int i = 0; i < 4; ++i) slot[i] = PagePicture(10 + i, kW, kH);
        frame = JoinImages(slot[0], slot[3]);
    }
    ~Spread() {
        for (RgbImage* s : slot) FreeRgbImage(s);
        FreeRgbImage(frame);
    }
};

// A frame of one direction and the runs of pages it shows along a row.
struct LeafCase {
    int v;
    bool forward;
    std::vector<ColumnRun> runs;
};

// Runs as {page, from, to} plus the first page column of each.
void ExpectRuns(const RgbImage* frame, const std::vector<ColumnRun>& wanted) {
    const std::vector<ColumnRun> runs = RunsOfRow(frame, 0);
    ASSERT_EQ(runs.size(), wanted.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].page, wanted[k].page) << "run " << k;
        EXPECT_EQ(runs[k].from, wanted[k].from) << "run " << k;
        EXPECT_EQ(runs[k].to, wanted[k].to) << "run " << k;
        EXPECT_EQ(runs[k].column, wanted[k].column) << "run " << k;
    }
    EXPECT_EQ(RunsOfRow(frame, kH - 1).size(), runs.size()) << "the leaf is full height";
}

TEST(TurnLeaves, SmoothPressesTheWholePageTowardTheSpine) {
    const LeafCase cases[] = {
        {2, true, {{10, 0, 399, 0}, {11, 400, 779, 0}, {13, 780, 799, 380}}},
        {9, true, {{10, 0, 399, 0}, {11, 400, 461, 0}, {13, 462, 799, 62}}},
        {11, true, {{10, 0, 336, 0}, {12, 337, 399, 0}, {13, 400, 799, 0}}},
        {17, true, {{10, 0, 42, 0}, {12, 43, 399, 0}, {13, 400, 799, 0}}},
        // Backward, the mirror image: the old left page narrows, the new right page widens.
        {2, false, {{10, 0, 18, 0}, {12, 19, 399, 0}, {13, 400, 799, 0}}},
        {17, false, {{10, 0, 399, 0}, {11, 400, 755, 0}, {13, 756, 799, 356}}},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.v) + (c.forward ? " forward" : " backward"));
        Spread s;
        DrawSmoothLeaf(s.frame, c.v, c.forward, s.slot[1], s.slot[2]);
        ExpectRuns(s.frame, c.runs);
    }
    Spread squeezed;
    DrawSmoothLeaf(squeezed.frame, 2, true, squeezed.slot[1], squeezed.slot[2]);
    // 400 columns in 380: the last one shown is near the page's end.
    EXPECT_EQ(turntest::OriginAt(squeezed.frame, 779, 0).column, 398);
}

TEST(TurnLeaves, RollingShiftsTheFrontFaceAndUncoversTheBackFace) {
    const LeafCase cases[] = {
        // 1 - cos 60 degrees is just below one half: a = 199, and 402 is not below 400, so no band B.
        {20, true, {{10, 0, 200, 0}, {11, 201, 401, 199}, {13, 402, 799, 2}}},
        {21, true, {{10, 0, 181, 0}, {11, 182, 363, 218}, {12, 364, 399, 364}, {13, 400, 799, 0}}},
        {29, true, {{10, 0, 20, 0}, {11, 21, 41, 379}, {12, 42, 399, 42}, {13, 400, 799, 0}}},
        {31, true, {{12, 0, 399, 0}, {13, 400, 799, 0}}},
        {57, true, {{12, 0, 399, 0}, {13, 400, 799, 0}}},
        {2, true, {{10, 0, 397, 0}, {11, 398, 795, 2}, {13, 796, 799, 396}}},
        {21, false, {{10, 0, 399, 0}, {11, 400, 435, 0}, {12, 436, 617, 0}, {13, 618, 799, 218}}},
        {31, false, {{10, 0, 399, 0}, {11, 400, 799, 0}}},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.v) + (c.forward ? " forward" : " backward"));
        Spread s;
        DrawRollingLeaf(s.frame, c.v, 60, c.forward, s.slot[1], s.slot[2]);
        ExpectRuns(s.frame, c.runs);
    }
}

// A generator frame: dw x dh packed, the mask white on its right half, the leaf page 77 there.
struct NaturalFrame {
    RgbImage* mask;
    RgbImage* leaf;
    NaturalFrame(int capacityW, int capacityH, int dw, int dh) {
        mask = CreateSolidImage(capacityW, capacityH, 0, 0, 0);
        leaf = CreateSolidImage(capacityW, capacityH, 255, 255, 255);
        for (int i = 0; i < dw * dh; ++i)
            if (i % dw >= dw / 2) {
                std::fill_n(mask->pData + 3 * i, 3, 255);
                leaf->pData[3 * i] = 77;
                leaf->pData[3 * i + 1] = 0;
                leaf->pData[3 * i + 2] = 0;
            }
    }
    ~NaturalFrame() {
        FreeRgbImage(mask);
        FreeRgbImage(leaf);
    }
};

TEST(TurnLeaves, NaturalScalesTheDirtyRectangleBackOverTheFullHeight) {
    struct Case {
        int height;
        int firstLeafRow;
    };
    // 601 rows are not a multiple of the factor 2: the leaf starts one row lower.
    for (const Case c : {Case{601, 1}, Case{600, 0}}) {
        SCOPED_TRACE(c.height);
        RgbImage* frame = PagePicture(10, 80, c.height);
        NaturalFrame generated(40, 300, 8, 300);
        DrawNaturalLeaf(frame, PixelRect{10, 0, 18, 300}, 2.0f, generated.mask, generated.leaf);
        // Columns 20 .. 35; the leaf covers the right half of them, 28 .. 35.
        const std::vector<ColumnRun> runs = RunsOfRow(frame, c.height - 1);
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].page, 77);
        EXPECT_EQ(runs[1].from, 28);
        EXPECT_EQ(runs[1].to, 35);
        EXPECT_EQ(turntest::OriginAt(frame, 28, c.firstLeafRow).page, 77);
        if (c.firstLeafRow > 0) {
            EXPECT_EQ(turntest::OriginAt(frame, 28, 0).page, 10);
        }
        FreeRgbImage(frame);
    }
}

TEST(TurnLeaves, NaturalWithoutAFrameOrWithATooLargeRectangleLeavesTheComposite) {
    const PixelRect cases[] = {{-1, -1, -1, -1}, {0, 0, 41, 300}, {0, 0, 8, 1501}, {5, 0, 5, 300}};
    for (const PixelRect& dirty : cases) {
        RgbImage* frame = PagePicture(10, 80, 600);
        RgbImage* untouched = CopyRgbImage(frame);
        NaturalFrame generated(40, 300, 8, 300);
        DrawNaturalLeaf(frame, dirty, 2.0f, generated.mask, generated.leaf);
        EXPECT_EQ(0, std::memcmp(frame->pData, untouched->pData, 3 * 80 * 600)) << dirty.left << " " << dirty.right;
        FreeRgbImage(frame);
        FreeRgbImage(untouched);
    }
}

}  // namespace
