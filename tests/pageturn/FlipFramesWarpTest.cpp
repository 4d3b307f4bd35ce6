// The page-curl generator's pages, per-size maps and frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlipFramesTestSupport.h"
#include "pageturn/FlipAlloc.h"
#include "pageturn/FlipMessages.h"
#include "pageturn/MakeFlipFrames.h"

namespace {

using fliptest::Frame;
using fliptest::kCanary;
using fliptest::Leaf;
using fliptest::Make;

// A fresh generator per test keeps pages, maps and frame buffers apart from the shared one and
// from other tests.
std::unique_ptr<CMakeFlipFrames> NewGenerator() { return std::make_unique<CMakeFlipFrames>(); }

// Whole frame: the leaf's face drawn unchanged into one half, nothing else.
void ExpectFlat(const Frame& f, const Leaf& leaf, bool bRightHalf, const char* what) {
    // Compares the whole 2w by h frame that Make rebuilt. Inside the chosen half the mask is 255
    // and the picture is the face byte. Everywhere else the mask is 0 and the picture 255, the
    // values Make fills outside the rectangle.
    const int w = leaf.w(), h = leaf.h();
    ASSERT_EQ(f.nResult, 0) << what;
    const std::vector<unsigned char>& face = bRightHalf ? leaf.face1 : leaf.face2;
    int nWrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 2 * w; ++x) {
            const bool bInside = bRightHalf ? x >= w : x < w;
            const int c = bRightHalf ? x - w : x;
            for (int i = 0; i < 3; ++i) {
                const unsigned char m = f.MaskAt(w, x, y, i);
                const unsigned char p = f.ImageAt(w, x, y, i);
                // Faces are packed rows of w pixels with three bytes each. In the right half,
                // column x reads face column x - w.
                const bool bOk = bInside ? m == 255 && p == face[3 * (static_cast<std::size_t>(y) * w + c) + i]
                                         : m == 0 && p == 255;
                // Only the first five wrong bytes are reported, so one bad frame does not flood
                // the log.
                if (!bOk && ++nWrong <= 5)
                    ADD_FAILURE() << what << " w " << w << " h " << h << ": pixel (" << x << ", " << y << ") byte " << i
                                  << " mask " << int(m) << " picture " << int(p);
            }
        }
    }
    EXPECT_EQ(nWrong, 0) << what << " w " << w << " h " << h;
    // The rectangle may be wider than the half it draws, but it must cover all of it.
    const int half = bRightHalf ? w : 0;
    EXPECT_LE(f.rect.left, half);
    EXPECT_GE(f.rect.right, half + w);
}

// One generator takes leaves of many sizes one after another, so each Put must rebuild the maps
// for its size. The four flat frames cover both halves and both banks, following the right-half
// pattern of the banks.
TEST(FlipFrames, FlatFramesAreTheIdentity) {
    const int sizes[][2] = {{1, 1}, {2, 3}, {4, 4}, {5, 3}, {6, 7}, {7, 1}, {40, 31}, {50, 51}, {100, 9},
                            {133, 99}, {257, 13}, {400, 301}, {999, 11}, {1000, 20}, {1200, 7}, {1999, 5},
                            {2000, 40}};
    auto gen = NewGenerator();
    for (const auto& size : sizes) {
        Leaf leaf(size[0], size[1]);
        ASSERT_EQ(leaf.Put(*gen), 0);
        const int w = leaf.w(), h = leaf.h();
        ExpectFlat(Make(*gen, w, h, 0, 1), leaf, true, "forward 0");
        ExpectFlat(Make(*gen, w, h, 21, 0), leaf, true, "backward 21");
        ExpectFlat(Make(*gen, w, h, 21, 1), leaf, false, "forward 21");
        ExpectFlat(Make(*gen, w, h, 0, 0), leaf, false, "backward 0");
    }
}

// With a width that is a multiple of 4, the flat rectangle starts four columns left of the right
// half and ends at its edge. For w = 40 it runs from 36 to 80 over all 3 rows.
TEST(FlipFrames, FlatFrameRectangleForWidthsOfMultiplesOfFour) {
    auto gen = NewGenerator();
    for (int w : {4, 8, 40, 100, 400}) {
        Leaf leaf(w, 3);
        ASSERT_EQ(leaf.Put(*gen), 0);
        const Frame f = Make(*gen, w, 3, 0, 1);
        ASSERT_EQ(f.nResult, 0);
        EXPECT_EQ(f.rect.left, w - 4);
        EXPECT_EQ(f.rect.right, 2 * w);
        EXPECT_EQ(f.rect.top, 0);
        EXPECT_EQ(f.rect.bottom, 3);
    }
}

// The touched width is rounded up to a multiple of 4. The extra columns are taken on the left so
// the right edge stays at 2w.
TEST(FlipFrames, RoundedRectangleIsMovedLeftIntoTheFrame) {
    auto gen = NewGenerator();
    // Width 6: touched 2 .. 12, ten wide, rounded to twelve: 0 .. 12.
    Leaf six(6, 5);
    ASSERT_EQ(six.Put(*gen), 0);
    Frame f = Make(*gen, 6, 5, 0, 1);
    EXPECT_EQ(f.rect.left, 0);
    EXPECT_EQ(f.rect.right, 12);
    // Width 50: touched 46 .. 100, 54 wide, rounded to 56: 44 .. 100.
    Leaf fifty(50, 5);
    ASSERT_EQ(fifty.Put(*gen), 0);
    f = Make(*gen, 50, 5, 0, 1);
    EXPECT_EQ(f.rect.left, 44);
    EXPECT_EQ(f.rect.right, 100);
}

// For width 1 the rounded rectangle is wider than the 2-column frame. It is then pinned to the
// whole 4-column buffer, and the padding columns 2 and 3 get mask 0 and picture 255.
TEST(FlipFrames, RangeWiderThanAnOddFrameUsesThePadding) {
    auto gen = NewGenerator();
    // Width 1: the frame is 2 wide, its buffers 4.
    Leaf one(1, 3);
    ASSERT_EQ(one.Put(*gen), 0);
    EXPECT_EQ(FlipFrameBufferWidth(1), 4);
    const Frame f = Make(*gen, 1, 3, 0, 1);
    ASSERT_EQ(f.nResult, 0);
    EXPECT_EQ(f.rect.left, 0);
    EXPECT_EQ(f.rect.right, 4);
    for (int y = 0; y < 3; ++y) {
        for (int x = 2; x < 4; ++x) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(f.mask[3 * (y * 4 + x) + i], 0);
                EXPECT_EQ(f.image[3 * (y * 4 + x) + i], 255);
            }
        }
    }
}

// Index 0 holds the backward bank and index 1 the forward bank, so bForward can be used directly
// as the index.
struct FrameRun {
    std::vector<Frame> frames[2];  // [backward, forward][frame]
};

// Puts the leaf once, then makes all 22 frames of each bank with that generator and size.
FrameRun MakeAllFrames(CMakeFlipFrames& gen, Leaf& leaf) {
    FrameRun run;
    EXPECT_EQ(leaf.Put(gen), 0);
    for (int bForward = 0; bForward < 2; ++bForward)
        for (int k = 0; k < 22; ++k) run.frames[bForward].push_back(Make(gen, leaf.w(), leaf.h(), k, bForward));
    return run;
}

// A second run over the same leaf must give identical frames, which shows that a repeated Put and
// the kept buffers change nothing. Frame 10 is always refused.
TEST(FlipFrames, EveryFrameOfBothBanksIsWellFormedAndRepeatable) {
    const int widths[] = {1, 2, 6, 7, 40, 50, 100, 133};
    const int heights[] = {1, 7, 31, 99};
    auto gen = NewGenerator();
    for (int w : widths) {
        for (int h : heights) {
            Leaf leaf(w, h);
            const FrameRun first = MakeAllFrames(*gen, leaf);
            const FrameRun second = MakeAllFrames(*gen, leaf);
            const int nFrameWidth = 2 * w;
            const int nBufferWidth = FlipFrameBufferWidth(w);
            for (int bForward = 0; bForward < 2; ++bForward) {
                for (int k = 0; k < 22; ++k) {
                    const Frame& f = first.frames[bForward][k];
                    const std::string where = "w " + std::to_string(w) + " h " + std::to_string(h) + " bank " +
                                              std::to_string(bForward) + " frame " + std::to_string(k);
                    if (k == 10) {
                        EXPECT_EQ(f.nResult, 1) << where;
                        // A refused frame leaves the rectangle at the -1 that Make set and writes
                        // nothing to the buffers.
                        EXPECT_EQ(f.rect.left, -1);
                        EXPECT_EQ(f.mask[0], kCanary);
                        continue;
                    }
                    ASSERT_EQ(f.nResult, 0) << where;
                    const DirtyRect& rc = f.rect;
                    const int dw = rc.right - rc.left;
                    EXPECT_EQ(rc.top, 0) << where;
                    EXPECT_EQ(rc.bottom, h) << where;
                    EXPECT_GE(rc.left, 0) << where;
                    EXPECT_GT(dw, 0) << where;
                    EXPECT_EQ(dw % 4, 0) << where;
                    // The rectangle goes beyond the frame only when rounding to 4 overshoots a
                    // narrow frame. In that case it must be exactly the whole padded buffer.
                    if (dw <= nFrameWidth)
                        EXPECT_LE(rc.right, nFrameWidth) << where;
                    else
                        EXPECT_TRUE(rc.left == 0 && rc.right == nBufferWidth) << where;

                    // Output rows are packed at the rectangle's width dw, not at the frame width.
                    // The first dw * h * 3 bytes are written and the rest of the buffer keeps its
                    // canary.
                    const std::size_t nUsed = static_cast<std::size_t>(dw) * h * 3;
                    int nBad = 0;
                    for (std::size_t i = 0; i < nUsed; i += 3) {
                        const unsigned char m = f.mask[i];
                        if ((m != 0 && m != 255) || f.mask[i + 1] != m || f.mask[i + 2] != m) ++nBad;
                        // Wherever the mask is 0, the picture must be white.
                        if (m == 0 && (f.image[i] != 255 || f.image[i + 1] != 255 || f.image[i + 2] != 255)) ++nBad;
                    }
                    for (std::size_t i = nUsed; i < f.mask.size(); ++i)
                        if (f.mask[i] != kCanary || f.image[i] != kCanary) ++nBad;
                    EXPECT_EQ(nBad, 0) << where;

                    const Frame& g = second.frames[bForward][k];
                    EXPECT_EQ(g.rect.left, rc.left) << where;
                    EXPECT_EQ(g.rect.right, rc.right) << where;
                    EXPECT_TRUE(g.mask == f.mask && g.image == f.image) << where;
                }
            }
        }
    }
}

// Uses a leaf of 100 by 121. Every curled frame from 6 to 20 must have a mask that differs from
// the flat frame 0.
TEST(FlipFrames, CurledFramesLeaveTheFlatShape) {
    auto gen = NewGenerator();
    Leaf leaf(100, 121);
    const FrameRun run = MakeAllFrames(*gen, leaf);
    for (int bForward = 0; bForward < 2; ++bForward) {
        // Frames 1 to 5 lie within a pixel of the flat leaf at this width.
        const Frame& flat = run.frames[bForward][0];
        for (int k = 6; k < 21; ++k) {
            if (k == 10) continue;
            EXPECT_NE(run.frames[bForward][k].fullMask, flat.fullMask) << "bank " << bForward << " frame " << k;
        }
        // Forward frames lie in the right half up to frame 9, backward frames in the left half.
        const Frame& f = run.frames[bForward][5];
        int nLeft = 0, nRight = 0;
        for (int y = 0; y < 121; ++y)
            for (int x = 0; x < 200; ++x)
                if (f.MaskAt(100, x, y)) ++(x < 100 ? nLeft : nRight);
        EXPECT_GT(bForward ? nRight : nLeft, 0);
        EXPECT_EQ(bForward ? nLeft : nRight, 0);
    }
}

// One face is blue only and the other red only, so each drawn pixel shows which face it comes
// from. Green must stay 0 everywhere. In the half where a face lies flat, a pixel of the other
// colour is its back showing through the fold.
TEST(FlipFrames, FoldedFramesShowTheBackFace) {
    auto gen = NewGenerator();
    // Image 1 blue only, image 2 red only.
    Leaf leaf(120, 90, fliptest::SolidFace(120, 90, 200, 0, 0), fliptest::SolidFace(120, 90, 0, 0, 200));
    const FrameRun run = MakeAllFrames(*gen, leaf);
    bool bBack[2] = {false, false};
    for (int bForward = 0; bForward < 2; ++bForward) {
        for (int k = 1; k < 21; ++k) {
            if (k == 10) continue;
            const Frame& f = run.frames[bForward][k];
            // A frame lies in the right half for forward k up to 10 and for backward k past 10,
            // where face 1 (blue) is the front.
            const bool bRight = (bForward == 1) == (k <= 10);
            for (int y = 0; y < 90; ++y) {
                for (int x = 0; x < 240; ++x) {
                    if (!f.MaskAt(120, x, y)) continue;
                    const unsigned char blue = f.ImageAt(120, x, y, 0), red = f.ImageAt(120, x, y, 2);
                    ASSERT_EQ(f.ImageAt(120, x, y, 1), 0);
                    ASSERT_TRUE((blue == 0) != (red == 0) || (blue == 0 && red == 0));
                    // Shaded, never brighter than the page, never below a quarter of it.
                    ASSERT_LE(blue + red, 200);
                    ASSERT_GE(blue + red, 50);
                    if (bRight ? red != 0 : blue != 0) bBack[bForward] = true;
                }
            }
        }
    }
    EXPECT_TRUE(bBack[0]);
    EXPECT_TRUE(bBack[1]);
}

// MakeFrame refuses before any pages are put. Afterwards it refuses frame 10 and any index outside
// 0 to 21, leaving the rectangle and both buffers exactly as Make filled them. Frame 9, just below
// the skip frame, is made.
TEST(FlipFrames, RefusedFramesTouchNothing) {
    auto gen = NewGenerator();
    Leaf leaf(40, 30);
    // Before any pages.
    EXPECT_EQ(Make(*gen, 40, 30, 1, 1).nResult, 1);
    ASSERT_EQ(leaf.Put(*gen), 0);
    for (int k : {-1, 10, 22, 23, 1000}) {
        for (int bForward : {0, 1}) {
            const Frame f = Make(*gen, 40, 30, k, bForward);
            EXPECT_EQ(f.nResult, 1) << k;
            EXPECT_EQ(f.rect.left, -1);
            EXPECT_EQ(f.rect.right, -1);
            EXPECT_EQ(f.mask, std::vector<unsigned char>(f.mask.size(), kCanary));
            EXPECT_EQ(f.image, std::vector<unsigned char>(f.image.size(), kCanary));
        }
    }
    EXPECT_EQ(Make(*gen, 40, 30, 9, 1).nResult, 0);
}

// The global MakeFrame sets the rectangle to -1 before refusing frame 10. It also refuses frame 22
// and a null rectangle. PutGlobal puts the leaf into the shared generator.
TEST(FlipFrames, GlobalEntryPointsSetTheRectangleFirst) {
    Leaf leaf(40, 30);
    ASSERT_EQ(leaf.PutGlobal(), 0);
    const int n = FlipFrameBufferWidth(40) * 30 * 3;
    std::vector<unsigned char> mask(n, kCanary), image(n, kCanary);
    DirtyRect rc{7, 7, 7, 7};
    EXPECT_EQ(MakeFrame(10, 1, mask.data(), image.data(), &rc), 1);
    EXPECT_EQ(rc.left, -1);
    EXPECT_EQ(rc.top, -1);
    EXPECT_EQ(rc.right, -1);
    EXPECT_EQ(rc.bottom, -1);
    EXPECT_EQ(mask[0], kCanary);
    EXPECT_EQ(MakeFrame(22, 1, mask.data(), image.data(), &rc), 1);
    EXPECT_EQ(MakeFrame(3, 1, mask.data(), image.data(), nullptr), 1);
    EXPECT_EQ(MakeFrame(3, 1, mask.data(), image.data(), &rc), 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.bottom, 30);
    // The same frame through a generator of its own gives the same bytes.
    auto gen = NewGenerator();
    ASSERT_EQ(leaf.Put(*gen), 0);
    const Frame f = Make(*gen, 40, 30, 3, 1);
    EXPECT_EQ(f.rect.left, rc.left);
    EXPECT_EQ(f.mask, mask);
    EXPECT_EQ(f.image, image);
}

// A count of 3 is refused silently. Faces of different widths are refused with a line on stdout
// and nothing held. In both cases no pages count as put and frames are refused.
TEST(FlipPages, RefusedCountsAndSizes) {
    auto gen = NewGenerator();
    Leaf leaf(40, 30);
    TakeHeldFlipMessages();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(gen->PutPages(3, leaf.anWidth, leaf.anHeight, leaf.apPixels), 1);
    EXPECT_EQ(gen->m_bPagesPut, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    leaf.anWidth[2] = 41;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(gen->PutPages(2, leaf.anWidth, leaf.anHeight, leaf.apPixels), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "back page img size must be equal to the size of front page img\n");
    EXPECT_EQ(gen->m_bPagesPut, 0);
    EXPECT_EQ(Make(*gen, 40, 30, 1, 1).nResult, 1);
    EXPECT_TRUE(TakeHeldFlipMessages().empty());

    // Four images of one size.
    leaf.anWidth[2] = 40;
    leaf.anWidth[0] = leaf.anWidth[3] = 40;
    leaf.anHeight[0] = leaf.anHeight[3] = 30;
    leaf.apPixels[0] = leaf.apPixels[3] = leaf.face1.data();
    EXPECT_EQ(gen->PutPages(4, leaf.anWidth, leaf.anHeight, leaf.apPixels), 0);
    EXPECT_EQ(gen->m_nImageCount, 4);
    EXPECT_EQ(Make(*gen, 40, 30, 0, 1).nResult, 0);
    leaf.anHeight[3] = 31;
    EXPECT_EQ(gen->PutPages(4, leaf.anWidth, leaf.anHeight, leaf.apPixels), 1);
}

// The sink lambda captures nothing, so it records into a static vector. The caption passed is
// "error".
TEST(FlipPages, PrepMapWithoutPagesSaysSo) {
    auto gen = NewGenerator();
    static std::vector<std::string> shown;
    shown.clear();
    SetFlipMessageSink([](const char* text, const char* caption) {
        shown.push_back(std::string(caption) + ": " + text);
    });
    EXPECT_EQ(gen->PrepMap(), 1);
    SetFlipMessageSink(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "error: Please call PutPages before calling PrepMap");
}

// Putting a leaf of the same size keeps the same map pointers, the live-block count and the frame
// buffers.
TEST(FlipPages, SameSizeKeepsTheMapsAndANewSizeRebuildsThem) {
    auto gen = NewGenerator();
    Leaf a(40, 30), b(60, 20);
    ASSERT_EQ(a.Put(*gen), 0);
    ASSERT_EQ(Make(*gen, 40, 30, 1, 1).nResult, 0);
    const int* pShift = gen->m_aForwardBank[2][5].apColShift[0];
    const unsigned char* pImage = gen->m_pFlipImage;
    const long long nBlocks = FlipLiveBlocks();
    Leaf a2(40, 30);
    ASSERT_EQ(a2.Put(*gen), 0);
    EXPECT_EQ(gen->m_aForwardBank[2][5].apColShift[0], pShift);
    EXPECT_EQ(FlipLiveBlocks(), nBlocks);
    ASSERT_EQ(Make(*gen, 40, 30, 2, 1).nResult, 0);
    EXPECT_EQ(gen->m_pFlipImage, pImage);  // the frame buffers stay too

    // A new size, no frame, then the old size again: the maps follow the pages.
    ASSERT_EQ(b.Put(*gen), 0);
    EXPECT_EQ(gen->m_nMapWidth, 60);
    ASSERT_EQ(a2.Put(*gen), 0);
    EXPECT_EQ(gen->m_nMapWidth, 40);
    EXPECT_EQ(gen->m_nMapHeight, 30);
    auto fresh = NewGenerator();
    ASSERT_EQ(a2.Put(*fresh), 0);
    for (int k : {1, 5, 13}) {
        const Frame f = Make(*gen, 40, 30, k, 1), g = Make(*fresh, 40, 30, k, 1);
        EXPECT_EQ(f.mask, g.mask) << k;
        EXPECT_EQ(f.image, g.image) << k;
    }
    // A frame of a new size gets new frame buffers.
    ASSERT_EQ(b.Put(*gen), 0);
    ASSERT_EQ(Make(*gen, 60, 20, 1, 1).nResult, 0);
    EXPECT_EQ(gen->m_nCachedWidth, 60);
    EXPECT_EQ(gen->m_nCachedHeight, 20);
}

// Makes an allocation fail during the map rebuild for 60 by 20. The Put fails, the maps are marked
// incomplete and frames are refused. Putting the earlier size afterwards rebuilds all its maps,
// and its frames work again.
TEST(FlipPages, HalfBuiltMapsMakeNoFrames) {
    auto gen = NewGenerator();
    Leaf a(40, 30), b(60, 20);
    ASSERT_EQ(a.Put(*gen), 0);
    // Memory runs out while the maps for the new size are built.
    for (long long n : {0LL, 1LL, 50LL, 263LL, 483LL, 484LL, 488LL}) {
        FlipFailAllocation(n);
        const int nPut = b.Put(*gen);
        FlipFailAllocation(-1);
        EXPECT_EQ(nPut, 1) << n;
        EXPECT_EQ(gen->m_bMapsComplete, 0);
        EXPECT_EQ(Make(*gen, 60, 20, 1, 1).nResult, 1) << n;
        // Pages of the earlier size rebuild their maps rather than keep half of them.
        ASSERT_EQ(a.Put(*gen), 0);
        EXPECT_EQ(Make(*gen, 40, 30, 1, 1).nResult, 0);
    }
    ASSERT_EQ(b.Put(*gen), 0);
    // A frame buffer that cannot be had.
    FlipFailAllocation(0);
    Frame f = Make(*gen, 60, 20, 1, 1);
    FlipFailAllocation(-1);
    EXPECT_EQ(f.nResult, 1);
    EXPECT_EQ(f.mask[0], kCanary);
    EXPECT_EQ(Make(*gen, 60, 20, 1, 1).nResult, 0);
}

// Width 0 is refused even though the pixel pointers are not null, and no frame is made afterwards.
TEST(FlipPages, LeavesWithoutPixelsAreRefused) {
    auto gen = NewGenerator();
    Leaf leaf(0, 5, {}, {});
    unsigned char dummy[3] = {};
    leaf.apPixels[1] = leaf.apPixels[2] = dummy;
    EXPECT_EQ(leaf.Put(*gen), 1);
    EXPECT_EQ(Make(*gen, 0, 5, 1, 1).nResult, 1);
}

// A step along x gets full light and a step straight up gets the 0.25 floor. A zero step is
// refused with 1 and light 1. With a row range of 0, row 3 of 4 weighs 1 - 3/4 = 0.25.
TEST(FlipMaps, LightAndRowWeights) {
    CMakeFlipFrames& gen = TheFlipFrames();
    float light = 0;
    const FloatPoint origin{0, 0}, across{0.01f, 0}, up{0, 0.01f}, same{0, 0};
    EXPECT_EQ(gen.ComputeLight(&origin, &across, &light), 0);
    EXPECT_EQ(light, 1.0f);
    EXPECT_EQ(gen.ComputeLight(&origin, &up, &light), 0);
    EXPECT_EQ(light, 0.25f);
    EXPECT_EQ(gen.ComputeLight(&origin, &same, &light), 1);
    EXPECT_EQ(light, 1.0f);

    // A straight blend curve: row 0 takes curve 0 alone, then 1/h less per row.
    FlipFrame straight{};
    straight.fRowRange = 0.0f;
    EXPECT_EQ(CMakeFlipFrames::RowWeight(&straight, 0, 4), 1.0f);
    EXPECT_EQ(CMakeFlipFrames::RowWeight(&straight, 3, 4), 0.25f);
}

// On a leaf so wide that the curve's samples lie more than 2 pixels apart,
// every column still finds the sample beside it instead of keeping one
// sample for the whole outer part of the leaf.
TEST(FlipMaps, ColumnsOfAVeryWideLeafFollowSparseSamples) {
    // Samples lie 6 pixels apart on a flat curve. For w = 1000 that gives 167 samples, with arc
    // length j * 6 / 1000 up to 0.996. No column may shift by more than one spacing.
    CMakeFlipFrames& gen = TheFlipFrames();
    for (int w : {1000, 3000, 8000}) {
        const int spacing = 6;
        const int nCount = w / spacing + 1;
        std::vector<FloatPoint> samples(nCount);
        std::vector<float> arc(nCount);
        for (int j = 0; j < nCount; ++j) {
            arc[j] = static_cast<float>(static_cast<double>(j) * spacing / w);
            samples[j] = FloatPoint{arc[j], 0.0f};
        }
        int* shift = nullptr;
        float* light = nullptr;
        int* rise = nullptr;
        // BuildColumnMap allocates the shift, light and rise arrays and hands them back through
        // the out pointers. The caller releases them with FlipFree.
        ASSERT_EQ(gen.BuildColumnMap(w, 1, nCount, samples.data(), arc.data(), &shift, &light, &rise), 0);
        int worst = 0;
        for (int c = 0; c < w; ++c) worst = std::max(worst, std::abs(shift[c]));
        EXPECT_LE(worst, spacing) << "width " << w;
        FlipFree(shift);
        FlipFree(light);
        FlipFree(rise);
    }
}

// After a Put at 301 by 17, both column maps of the flat records 0 and 21 of set 2 have zero
// shift, zero rise and full light.
TEST(FlipMaps, MapsOfTheFlatFramesAreZero) {
    auto gen = NewGenerator();
    Leaf leaf(301, 17);
    ASSERT_EQ(leaf.Put(*gen), 0);
    for (const FlipFrame* bank : {gen->m_aForwardBank[2], gen->m_aBackwardBank[2]}) {
        for (int k : {0, 21}) {
            for (int c = 0; c < 301; ++c) {
                for (int j = 0; j < 2; ++j) {
                    ASSERT_EQ(bank[k].apColShift[j][c], 0) << k << " " << c;
                    ASSERT_EQ(bank[k].apColRise[j][c], 0);
                    ASSERT_EQ(bank[k].apColLight[j][c], 1.0f);
                }
            }
        }
    }
    // The maps of the sets that are not used stay empty.
    EXPECT_EQ(gen->m_aForwardBank[0][3].apColShift[0], nullptr);
    EXPECT_EQ(gen->m_aBackwardBank[1][3].pRowBlend, nullptr);
    // Tilted columns only ever move toward row 0.
    for (int k = 0; k < 22; ++k)
        for (int c = 0; c < 301; ++c) ASSERT_LE(gen->m_aForwardBank[2][k].apColRise[0][c], 0);
}

// The hash covers the rectangles and the whole buffers, canary tails included. It therefore also
// pins frame 10's refusal and every untouched byte.
TEST(FlipFrames, ChecksumOfAllFramesAtOneSize) {
    auto gen = NewGenerator();
    Leaf leaf(50, 37);
    const FrameRun run = MakeAllFrames(*gen, leaf);
    std::uint64_t hash = 1469598103934665603ull;
    for (int bForward = 0; bForward < 2; ++bForward) {
        for (const Frame& f : run.frames[bForward]) {
            hash = fliptest::Fnv1a(&f.rect, sizeof f.rect, hash);
            hash = fliptest::Fnv1a(f.mask.data(), f.mask.size(), hash);
            hash = fliptest::Fnv1a(f.image.data(), f.image.size(), hash);
        }
    }
    // Pinned: the same bytes on every build.
    EXPECT_EQ(hash, 0xb1139d8eb66d7cfdull) << std::hex << hash;
}

// Without a sink, errors are held. Installing a sink replays the held ones in order with caption
// "error", then shows new ones directly. Removing the sink holds messages again, and taking them
// empties the store.
TEST(FlipMessages, HeldUntilASinkIsInstalled) {
    TakeHeldFlipMessages();
    ShowFlipError("first");
    ShowFlipError("second");
    static std::vector<std::string> shown;
    shown.clear();
    SetFlipMessageSink([](const char* text, const char* caption) {
        shown.push_back(std::string(caption) + ": " + text);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "error: first");
    EXPECT_EQ(shown[1], "error: second");
    ShowFlipError("third");
    EXPECT_EQ(shown.size(), 3u);
    SetFlipMessageSink(nullptr);
    ShowFlipError("fourth");
    EXPECT_EQ(shown.size(), 3u);
    const std::vector<std::string> held = TakeHeldFlipMessages();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0], "fourth");
    EXPECT_TRUE(TakeHeldFlipMessages().empty());
}

}  // namespace
