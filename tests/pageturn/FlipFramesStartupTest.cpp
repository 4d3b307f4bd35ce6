// The page-curl generator's start-up: control curves, key frames, the frame
// tables of both banks, and what happens when memory runs out on the way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "FlipFramesTestSupport.h"
#include "pageturn/ControlCurveTable.h"
#include "pageturn/CurveSampling.h"
#include "pageturn/FlipAlloc.h"
#include "pageturn/FlipMessages.h"
#include "pageturn/MakeFlipFrames.h"

namespace {

using fliptest::Fnv1a;

class FlipStartup : public ::testing::Test {
protected:
    void SetUp() override { gen = std::make_unique<CMakeFlipFrames>(); }
    std::unique_ptr<CMakeFlipFrames> gen;
};

// Reads the shared generator from TheFlipFrames(), which the test name says is built before main.
// It must report no start-up failure, 22 frames, skip frame 10 and curve set 2 of 3. The other
// tests of this file use a generator of their own.
TEST(FlipGlobal, TheGeneratorIsBuiltBeforeMainWithTwentyTwoFrames) {
    EXPECT_EQ(GetFlipFrameCount(), 22);
    EXPECT_EQ(FlipFramesStartupFailed(), 0);
    EXPECT_EQ(TheFlipFrames().m_bInitialized, 1);
    EXPECT_EQ(TheFlipFrames().m_nSkipFrame, 10);
    EXPECT_EQ(TheFlipFrames().m_nCurveSet, 2);
    EXPECT_EQ(TheFlipFrames().m_nSets, 3);
}

// Construction alone runs the whole start-up, so the generator is marked initialised before any
// pages arrive. The cached frame size is 0 by 0 and both frame buffers are null until the first
// MakeFrame. The minimum light of 0.25 is the floor that ComputeLight returns for a vertical step.
TEST_F(FlipStartup, MembersAfterConstruction) {
    EXPECT_EQ(gen->m_bInitialized, 1);
    EXPECT_EQ(gen->m_bPagesPut, 0);
    EXPECT_EQ(gen->m_nFrames, 22);
    EXPECT_EQ(gen->m_nSkipFrame, 10);
    EXPECT_EQ(gen->m_bCheckBuffers, 1);
    EXPECT_EQ(gen->m_nCachedWidth, 0);
    EXPECT_EQ(gen->m_nCachedHeight, 0);
    EXPECT_EQ(gen->m_pFlipImage, nullptr);
    EXPECT_EQ(gen->m_pFlipMask, nullptr);
    EXPECT_EQ(gen->m_fTiltDeg, -7.0f);
    EXPECT_EQ(gen->m_fMinLight, 0.25f);
}

// Forward records 0 to 10 draw into the right half and 11 to 21 into the left. The backward bank
// is the exact opposite, so frame k of the two banks always lies in opposite halves.
TEST_F(FlipStartup, RightHalfPatternOfBothBanks) {
    for (int s = 0; s < kFlipCurveSets; ++s) {
        for (int k = 0; k < 22; ++k) {
            EXPECT_EQ(gen->m_aForwardBank[s][k].bRightHalf, k <= 10 ? 1 : 0) << "set " << s << " record " << k;
            EXPECT_EQ(gen->m_aBackwardBank[s][k].bRightHalf, k <= 10 ? 0 : 1) << "set " << s << " record " << k;
        }
    }
}

// Walks every set, both banks and all 22 used records. Each of the three curves has 1280 samples
// starting at the origin. The two arc-length tables start at 0, never fall and end within 1e-4 of
// 1, so both warp curves are normalised to unit length.
TEST_F(FlipStartup, EveryCurveIsRelativeAndNormalised) {
    for (int s = 0; s < kFlipCurveSets; ++s) {
        for (const FlipFrame* bank : {gen->m_aForwardBank[s], gen->m_aBackwardBank[s]}) {
            for (int k = 0; k < 22; ++k) {
                const FlipFrame& f = bank[k];
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(f.anSampleCount[c], 1280);
                    ASSERT_NE(f.apSamples[c], nullptr);
                    EXPECT_EQ(f.apSamples[c][0].x, 0.0f);
                    EXPECT_EQ(f.apSamples[c][0].y, 0.0f);
                }
                for (int c = 0; c < 2; ++c) {
                    ASSERT_NE(f.apArcLen[c], nullptr);
                    EXPECT_EQ(f.apArcLen[c][0], 0.0f);
                    for (int j = 1; j < 1280; ++j) ASSERT_GE(f.apArcLen[c][j], f.apArcLen[c][j - 1]);
                    EXPECT_NEAR(f.apArcLen[c][1279], 1.0, 1e-4) << "set " << s << " record " << k;
                }
                // The blend curve rises to a height of 1 or slightly more.
                EXPECT_GE(f.apSamples[2][1279].y, 0.99f);
                EXPECT_LE(f.apSamples[2][1279].y, 1.02f);
                // No maps before pages are put.
                EXPECT_EQ(f.apColShift[0], nullptr);
                // The column and row maps are built only once pages are put, so right after
                // start-up they are still null.
                EXPECT_EQ(f.pRowBlend, nullptr);
            }
            // The records past the 22 frames up to kFlipBankRecords are never filled by the
            // start-up.
            for (int k = 22; k < kFlipBankRecords; ++k) {
                EXPECT_EQ(bank[k].apSamples[0], nullptr);
                EXPECT_EQ(bank[k].apArcLen[0], nullptr);
            }
        }
    }
}

// Set 2 is the one in use (m_nCurveSet). Its first and last records are the flat frames, whose two
// warp curves are straight horizontal lines of length 1.
TEST_F(FlipStartup, FlatProfileIsAStraightLineOfUnitLength) {
    for (const FlipFrame* bank : {gen->m_aForwardBank[2], gen->m_aBackwardBank[2]}) {
        for (int k : {0, 21}) {
            for (int c = 0; c < 2; ++c) {
                const FloatPoint* p = bank[k].apSamples[c];
                // Flat up to the rounding of the curve's weights to single precision.
                for (int j = 0; j < 1280; ++j) ASSERT_NEAR(p[j].y, 0.0, 1e-7) << "record " << k << " sample " << j;
                EXPECT_NEAR(p[1279].x, 1.0, 1e-4);
            }
            // The flat blend curve runs straight up.
            const FloatPoint* b = bank[k].apSamples[2];
            for (int j = 0; j < 1280; ++j) ASSERT_NEAR(b[j].x, 0.0, 1e-6);
        }
    }
}

// ComputeEasing fills 20 weights and writes 8 through its second argument. Weight t[9] is exactly
// 1.0, so record 9 is its later key's shape. t[11] = 0.890142 is used for record 12 and t[13] =
// 0.305882 for record 14, and the weights rise again to 0.569256 at t[19].
TEST(FlipEasing, BlendWeightsOfTheFrameTable) {
    float t[20];
    int b = -1;
    CMakeFlipFrames::ComputeEasing(t, &b);
    EXPECT_EQ(b, 8);
    // Records 1 to 7, 9, 12 and 14 to 20 in this order.
    const double expected[] = {0.000034, 0.001084, 0.008230, 0.034683, 0.105844, 0.263374, 0.569256,
                               1.0,      0.890142, 0.305882, 0.463412, 0.534573, 0.561026, 0.568172,
                               0.569222, 0.569256};
    // Positions in t, paired in order with expected: records 1 to 7 read t[1..7], record 9 reads
    // t[9], record 12 reads t[11], and records 14 to 20 read t[13..19], as the spans of the next
    // test show.
    const int index[] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 14, 15, 16, 17, 18, 19};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(t[index[i]], expected[i], 6e-7) << "easing value " << index[i];
    // Key 1's boundary value before it was lowered by one.
    EXPECT_NEAR(t[8] + 1.0, 1.1098579, 1e-6);
}

// Rebuilds each in-between record from its two key records with BlendFrame and the matching easing
// weight. The stored record must match bit for bit through memcmp, so the tables hold exactly
// these blends and nothing more. The keys are records 0, 8, 10, 11, 13 and 21.
TEST_F(FlipStartup, InBetweenRecordsAreBlendsOfTheirKeys) {
    float t[20];
    int b;
    CMakeFlipFrames::ComputeEasing(t, &b);
    struct Span {
        int first, last, from, to, t0;
    };
    // Records first .. last are blends of records from and to with t[t0 ..].
    const Span spans[] = {{1, 7, 0, 8, 1}, {9, 9, 8, 10, 9}, {12, 12, 11, 13, 11}, {14, 20, 13, 21, 13}};
    for (int s = 0; s < kFlipCurveSets; ++s) {
        for (FlipFrame* bank : {gen->m_aForwardBank[s], gen->m_aBackwardBank[s]}) {
            for (const Span& span : spans) {
                for (int k = span.first; k <= span.last; ++k) {
                    // Zero-initialised so BlendFrame starts from empty curves. FreeCurves below
                    // releases what the blend was given, once per record.
                    FlipFrame blend{};
                    ASSERT_EQ(gen->BlendFrame(&bank[span.from], &bank[span.to], t[span.t0 + k - span.first], &blend), 0);
                    EXPECT_EQ(blend.bRightHalf, bank[k].bRightHalf);
                    for (int c = 0; c < 3; ++c)
                        EXPECT_EQ(std::memcmp(blend.apSamples[c], bank[k].apSamples[c], sizeof(FloatPoint) * 1280), 0)
                            << "set " << s << " record " << k << " curve " << c;
                    gen->FreeCurves(&blend);
                }
            }
        }
    }
}

// Record 9 blends record 8 toward record 10 with weight t[9] = 1.0. It therefore equals record 10
// up to the rounding of the blend arithmetic.
TEST_F(FlipStartup, RecordNineHasTheShapeOfRecordTen) {
    for (const FlipFrame* bank : {gen->m_aForwardBank[2], gen->m_aBackwardBank[2]}) {
        for (int c = 0; c < 3; ++c) {
            for (int j = 0; j < 1280; ++j) {
                ASSERT_NEAR(bank[9].apSamples[c][j].x, bank[10].apSamples[c][j].x, 1e-5);
                ASSERT_NEAR(bank[9].apSamples[c][j].y, bank[10].apSamples[c][j].y, 1e-5);
            }
        }
    }
}

// Takes a control curve of set 2 from the table and mirrors it in place. The curve's last y, 104,
// reappears as the first point's y, which shows the order is reversed. The expected points are the
// same ones the backward key below must hold.
TEST(FlipCurves, MirrorCurveReflectsAndReverses) {
    CMakeFlipFrames& gen = TheFlipFrames();
    IntPoint points[4];
    GetControlCurve(2, 0, 0, points);
    EXPECT_EQ(points[0].x, 121);
    EXPECT_EQ(points[3].y, 104);
    ASSERT_EQ(gen.MirrorCurve(points), 0);
    const IntPoint expected[4] = {{162, 104}, {171, 175}, {210, 213}, {301, 220}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[i].x, expected[i].x);
        EXPECT_EQ(points[i].y, expected[i].y);
    }
}

// Repeats the start-up's chain for the mirrored points: sample, then arc length, then normalise by
// that length. Arc length must come first because NormalizeByLength takes the arc table as input.
// The result must be byte-identical to curve 0 of backward record 8.
TEST_F(FlipStartup, BackwardKeyOneIsTheMirroredForwardKey) {
    // The control points stay in the key's first record; its curves moved to record 8.
    const FlipFrame& key = gen->m_aBackwardBank[2][1];
    const IntPoint expected[4] = {{162, 104}, {171, 175}, {210, 213}, {301, 220}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(key.aCtrlPoints[0][i].x, expected[i].x);
        EXPECT_EQ(key.aCtrlPoints[0][i].y, expected[i].y);
    }
    FloatPoint samples[1280];
    float arc[1280];
    ASSERT_EQ(SampleBezier(expected, 1280, samples), 0);
    ASSERT_EQ(gen->ComputeArcLength(1280, samples, arc), 0);
    ASSERT_EQ(gen->NormalizeByLength(1280, samples, arc), 0);
    EXPECT_EQ(std::memcmp(samples, gen->m_aBackwardBank[2][8].apSamples[0], sizeof samples), 0);
    EXPECT_EQ(std::memcmp(arc, gen->m_aBackwardBank[2][8].apArcLen[0], sizeof arc), 0);
    // The forward key kept the table's points.
    IntPoint table[4];
    // Only the x coordinates are compared. They are enough to tell the table's points from the
    // mirrored ones, whose first x is 162 against the table's 121.
    GetControlCurve(2, 0, 0, table);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gen->m_aForwardBank[2][1].aCtrlPoints[0][i].x, table[i].x);
}

// With n samples the curve parameter runs i/n for i below n. On this evenly spaced straight curve
// the samples are therefore x = 3i, reaching 27 but never 30. A count of 0 is refused with 1.
TEST(FlipCurves, SampleBezierStopsShortOfTheEndPoint) {
    const IntPoint line[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    FloatPoint samples[10];
    ASSERT_EQ(SampleBezier(line, 10, samples), 0);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(samples[i].x, 3.0 * i, 1e-5);
    EXPECT_EQ(SampleBezier(line, 0, samples), 1);
}

TEST(FlipCurves, NormalisationRefusesCurvesWithoutLengthOrHeight) {
    CMakeFlipFrames& gen = TheFlipFrames();
    FloatPoint points[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    float arc[4];
    ASSERT_EQ(gen.ComputeArcLength(4, points, arc), 0);
    EXPECT_EQ(gen.NormalizeByLength(4, points, arc), 1);
    EXPECT_EQ(gen.NormalizeByHeight(4, points), 1);
    FloatPoint tall[2] = {{0, 0}, {2, 4.5f}};
    ASSERT_EQ(gen.NormalizeByHeight(2, tall), 0);
    EXPECT_FLOAT_EQ(tall[1].y, 1.125f);  // span 4, cut toward zero
    EXPECT_FLOAT_EQ(tall[1].x, 0.5f);
}

// FNV-1a over every sample and arc table of the 22 used records of all sets and both banks. It
// starts from the same offset basis that Fnv1a uses by default.
TEST_F(FlipStartup, ChecksumOfAllCurveSamples) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int s = 0; s < kFlipCurveSets; ++s) {
        for (const FlipFrame* bank : {gen->m_aForwardBank[s], gen->m_aBackwardBank[s]}) {
            for (int k = 0; k < 22; ++k) {
                for (int c = 0; c < 3; ++c) hash = Fnv1a(bank[k].apSamples[c], sizeof(FloatPoint) * 1280, hash);
                for (int c = 0; c < 2; ++c) hash = Fnv1a(bank[k].apArcLen[c], sizeof(float) * 1280, hash);
            }
        }
    }
    // Pinned: a change here changes every frame of the page curl.
    EXPECT_EQ(hash, 0xd3fee1a67da122e7ull) << std::hex << hash;
}

// Start-ups that run out of memory part-way.
TEST(FlipStartupFailure, FailedAllocationsAreReleasedAndReported) {
    // FlipLiveBlocks counts blocks held through the generator's allocator. The baseline already
    // includes the shared generator, so only this test's blocks are measured against it.
    const long long baseline = FlipLiveBlocks();
    long long nAllocations = 0;
    {
        // Count the allocations of one start-up.
        const long long before = FlipLiveBlocks();
        // Built and destroyed inside the block. The difference gives the allocations of one
        // start-up, and the later check against the baseline proves the destructor returns every
        // one of them.
        CMakeFlipFrames probe;
        nAllocations = FlipLiveBlocks() - before;
    }
    ASSERT_EQ(FlipLiveBlocks(), baseline);
    ASSERT_GT(nAllocations, 600);
    // The three sets make the same number of allocations, so nPerSet is exact and allocation n
    // belongs to set n / nPerSet.
    ASSERT_EQ(nAllocations % 3, 0);
    // Empties the held messages so that exactly one new one can be counted per failed start-up.
    TakeHeldFlipMessages();

    // Every allocation of the keys of the used set, and a spread of the others.
    const long long nPerSet = nAllocations / 3;
    // FlipFailAllocation(n) makes the n-th allocation fail and -1 turns this off again. Every
    // allocation of the first 60 of the last set is tried, together with each seventh one
    // elsewhere.
    for (long long n = 0; n < nAllocations; ++n) {
        const bool bUsedKeys = n >= 2 * nPerSet && n < 2 * nPerSet + 60;
        if (!bUsedKeys && n % 7 != 0) continue;
        ::testing::internal::CaptureStdout();
        FlipFailAllocation(n);
        auto gen = std::make_unique<CMakeFlipFrames>();
        FlipFailAllocation(-1);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // A failure in set 2, the set in use, leaves the generator uninitialised. A failure in an
        // earlier set still leaves it initialised, yet both cases hold the same single message,
        // because no sink is installed.
        const bool bLastSet = n >= 2 * nPerSet;
        EXPECT_EQ(gen->m_bInitialized, bLastSet ? 0 : 1) << "allocation " << n;
        const std::vector<std::string> held = TakeHeldFlipMessages();
        ASSERT_EQ(held.size(), 1u) << "allocation " << n;
        EXPECT_EQ(held[0], "fail to initialize CMakeFlipFrames");
        // The key records come first in each set.
        const bool bInKeys = n % nPerSet < 30;
        EXPECT_EQ(out, bInKeys ? "fail to NewControlCurve\n" : "") << "allocation " << n;
        // An uninitialised generator may still accept pages. MakeFrame must nevertheless refuse
        // and leave the canary in place.
        if (bLastSet) {
            // Pages may or may not be taken; no frame is made either way.
            fliptest::Leaf leaf(8, 5);
            leaf.Put(*gen);
            const fliptest::Frame f = fliptest::Make(*gen, 8, 5, 0, 1);
            EXPECT_EQ(f.nResult, 1);
            EXPECT_EQ(f.mask[0], fliptest::kCanary);
        }
        gen.reset();
        // Checked after each failure point, so every partial start-up releases all it allocated.
        ASSERT_EQ(FlipLiveBlocks(), baseline) << "allocation " << n;
    }
}

}  // namespace
