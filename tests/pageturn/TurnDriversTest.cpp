// The drivers on a fake clock with a painter that takes a chosen time per
// frame or never comes: which frames are shown, how long a turn lasts, that
// a pane that cannot paint is not waited for, and how a run ends when the
// view closes, its worker is told to stop or a frame buffer cannot be made.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TurnTestSupport.h"
#include "pageturn/MakeFlipFrames.h"
#include "platform/ScriptedDialogs.h"

using turntest::FakeClock;
using turntest::FakeHost;
using turntest::FakePane;

namespace {

constexpr uint32_t kNeverPainted = CPageTurn::kPaintWaitMs;

std::vector<int> Range(int from, int to, int skipped) {
    std::vector<int> frames;
    for (int i = from; i <= to; ++i)
        if (i != skipped) frames.push_back(i);
    return frames;
}

struct DriverRun {
    FakeClock clock;
    CPageTurn turn;
    FakeHost host;
    FakePane pane{turn, clock};
    uint32_t started = 0;
    int result = 99;

    explicit DriverRun(int style, int pageW = 40, int pageH = 30) {
        host.style = style;
        turn.SetOwner(nullptr, &host);
        pane.ShowSpread(4, pageW, pageH);
        turn.m_nFrame = -1;
        turn.m_nPrevLeftPage = 4;
        turn.m_nTurnKind = TURN_KIND_NEXT;
        turn.m_bForward = 1;
        turn.m_bTurning = 1;
        turn.SnapshotOldSpread();
        pane.ShowSpread(6, pageW, pageH);
    }
    ~DriverRun() { turn.FreeImages(); }

    void Drive(uint32_t elapsed = 0) {
        turn.Prepare(elapsed);
        ASSERT_EQ(turn.m_bTurning.load(), 1);
        started = clock.Now();
        result = host.style == TURN_STYLE_NATURAL ? turn.RunNatural(elapsed) : turn.RunSmoothRolling(elapsed);
    }
    uint32_t Took() { return clock.Now() - started; }
    void ExpectFinished() {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(turn.m_bTurning.load(), 0);
        EXPECT_EQ(turn.m_bPaintDoneOpen.load(), 0);
        EXPECT_EQ(pane.composed, 1) << "the new spread is shown";
        EXPECT_EQ(pane.inputRestored, 0);
    }
};

TEST(TurnDrivers, SmoothAndRollingShowTheirFramesInTheirTime) {
    struct Case {
        const char* name;
        int style;
        std::function<uint32_t(int)> paintMs;
        std::vector<int> frames;
        uint32_t took;
    };
    const Case cases[] = {
        {"Smooth on time", TURN_STYLE_SMOOTH, [](int) { return 5u; }, Range(2, 17, 10), 15 * 50},
        {"Rolling on time", TURN_STYLE_ROLLING, [](int) { return 5u; }, Range(2, 57, 30), 55 * 20},
        {"Smooth never painted", TURN_STYLE_SMOOTH, [](int) { return kNeverPainted; },
         {2, 4, 6, 8, 11, 13, 15, 17}, 8 * 1000},
        // A frame that takes its whole budget passes over the next one.
        {"Smooth, frame 2 late", TURN_STYLE_SMOOTH, [](int k) { return k == 0 ? 50u : 5u; },
         {2, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}, 50 + 13 * 50},
        {"Rolling, frame 29 late", TURN_STYLE_ROLLING, [](int k) { return k == 27 ? 30u : 1u; },
         Range(2, 29, -1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverRun run(c.style);
        run.pane.paintMs = c.paintMs;
        run.Drive();
        ASSERT_EQ(run.result, 0);
        if (c.style == TURN_STYLE_ROLLING && c.took == 0) {
            // After a late frame 29, 30 is passed over as the next frame and
            // again as the quarter turn: 31 follows.
            std::vector<int> head(run.pane.frames.begin(), run.pane.frames.begin() + 29);
            std::vector<int> wanted = Range(2, 29, -1);
            wanted.push_back(31);
            EXPECT_EQ(head, wanted);
            EXPECT_EQ(run.turn.m_nFrameCount.load(), 60);
        } else {
            EXPECT_EQ(run.pane.frames, c.frames);
            EXPECT_EQ(run.Took(), c.took);
        }
        run.ExpectFinished();
    }
}

// The generator frames a Natural run showed: each shown leaf is compared
// with the frames made directly after the run.
std::vector<int> NaturalFramesShown(const turntest::FakePane& pane, int w, int h) {
    const size_t bytes = static_cast<size_t>(FlipFrameBufferWidth(w)) * h * 3;
    std::vector<unsigned char> mask(bytes), leaf(bytes);
    std::vector<int> frames;
    for (const std::vector<unsigned char>& shown : pane.leaves)
        for (int f = 1; f < GetFlipFrameCount(); ++f) {
            PixelRect made;
            if (MakeFrame(f, 1, mask.data(), leaf.data(), &made) != 0) continue;
            if (turntest::LeafBytes(made, leaf.data()) == shown) {
                frames.push_back(f);
                break;
            }
        }
    return frames;
}

TEST(TurnDrivers, NaturalShowsEverySecondFrameOrEveryThirdAfterASlowRendering) {
    ASSERT_EQ(GetFlipFrameCount(), 22);
    struct Case {
        uint32_t elapsed;
        std::vector<int> frames;
        uint32_t took;
    };
    const Case cases[] = {
        {0, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}, 11 * 150},
        {2700, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}, 11 * 150},
        // Frame 10 is refused by the generator: nothing is painted or waited for.
        {2701, {1, 4, 7, 13, 16, 19}, 6 * 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        DriverRun run(TURN_STYLE_NATURAL, 80, 60);
        run.Drive(c.elapsed);
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.Took(), c.took);
        EXPECT_EQ(run.pane.frames, std::vector<int>(c.frames.size(), 0)) << "every frame goes through element 0";
        const int w = run.turn.m_anWidth[1];
        const int h = run.turn.m_anHeight[1];
        EXPECT_EQ(NaturalFramesShown(run.pane, w, h), c.frames);
        run.ExpectFinished();
    }
}

TEST(TurnDrivers, NaturalFrameBuffersGrowForAWiderLeafAndStayOtherwise) {
    DriverRun coarse(TURN_STYLE_NATURAL, 80, 60);
    coarse.Drive(500);  // factor 2: leaf 40 x 30
    ASSERT_EQ(coarse.result, 0);
    EXPECT_EQ(coarse.turn.ppFlipMaskSubImage[0]->nWidth, FlipFrameBufferWidth(40));
    EXPECT_EQ(coarse.turn.ppFlipSubImage[0]->nHeight, 30);

    // The record keeps its buffers from turn to turn: a later, finer leaf needs wider ones.
    DriverRun fine(TURN_STYLE_NATURAL, 80, 60);
    fine.turn.ppFlipMaskSubImage[0] = CreateSolidImage(FlipFrameBufferWidth(40), 30, 0, 0, 0);
    fine.turn.ppFlipSubImage[0] = CreateSolidImage(400, 400, 0, 0, 0);
    const RgbImage* large = fine.turn.ppFlipSubImage[0];
    fine.Drive(0);
    ASSERT_EQ(fine.result, 0);
    EXPECT_EQ(fine.turn.ppFlipMaskSubImage[0]->nWidth, FlipFrameBufferWidth(80));
    EXPECT_EQ(fine.turn.ppFlipMaskSubImage[0]->nHeight, 60);
    EXPECT_EQ(fine.turn.ppFlipSubImage[0], large) << "large enough already";
}

// The close, and the stop request of an open or of a worker that replaces
// this one, end the run at its next frame, in a pane that paints and in one
// that cannot.
TEST(TurnDrivers, ClosingTheViewOrAStopRequestEndsTheRunAtItsNextFrame) {
    const struct {
        const char* name;
        bool byStop;
        bool paintable;
    } ways[] = {{"closing", false, true}, {"stop request", true, true}, {"stop request, 0 px wide", true, false}};
    for (const auto& way : ways)
        for (const int style : {TURN_STYLE_SMOOTH, TURN_STYLE_ROLLING, TURN_STYLE_NATURAL}) {
            SCOPED_TRACE(std::string(way.name) + ", style " + std::to_string(style));
            platform::ScriptedDialogs dialogs;
            DriverRun run(style);
            run.pane.paintable = way.paintable;
            (way.byStop ? run.pane.stopAfterFrames : run.pane.closeAfterFrames) = 3;
            run.Drive();
            EXPECT_EQ(run.result, -1);
            EXPECT_EQ(run.pane.frames.size(), 3u) << "no frame after the one that saw the stop";
            EXPECT_EQ(run.pane.composed, 0) << "the new spread is not composed";
            EXPECT_EQ(run.pane.inputRestored, 1);
            EXPECT_EQ(run.turn.m_bTurning.load(), 1);
            EXPECT_TRUE(dialogs.Messages().empty());

            DriverRun stopped(style);
            (way.byStop ? stopped.pane.stopRequested : stopped.pane.closing) = true;
            stopped.Drive();
            EXPECT_EQ(stopped.result, -1);
            EXPECT_TRUE(stopped.pane.frames.empty());
        }
}

// A pane that cannot paint (0 pixels wide or high, or hidden) is not waited
// for: the turn shows its frames at the pace of a pane that paints on time,
// instead of a second for each.
TEST(TurnDrivers, APaneThatCannotPaintIsNotWaitedFor) {
    const struct {
        int style;
        std::vector<int> frames;
        uint32_t took;
    } cases[] = {
        {TURN_STYLE_SMOOTH, Range(2, 17, 10), 15 * 50},
        {TURN_STYLE_ROLLING, Range(2, 57, 30), 55 * 20},
        {TURN_STYLE_NATURAL, std::vector<int>(11, 0), 11 * 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        DriverRun run(c.style, 80, 60);
        run.pane.paintable = false;
        run.Drive();
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.clock.Waits(), 0);
        EXPECT_EQ(run.pane.frames, c.frames);
        EXPECT_EQ(run.Took(), c.took);
        run.ExpectFinished();
    }
}

TEST(TurnDrivers, AFrameBufferThatCannotBeMadeEndsTheTurnWithTheNewSpreadShown) {
    platform::ScriptedDialogs dialogs;
    DriverRun run(TURN_STYLE_NATURAL);
    run.pane.backgroundFails = true;
    run.Drive();
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"fail to malloc for ppFlipMaskSubImage"});
    EXPECT_TRUE(run.pane.frames.empty());
    EXPECT_EQ(run.turn.m_nFrame.load(), -1);
    run.ExpectFinished();

    platform::ScriptedDialogs second;
    DriverRun leaf(TURN_STYLE_NATURAL);
    leaf.turn.ppFlipMaskSubImage[0] = CreateSolidImage(200, 200, 0, 0, 0);
    leaf.pane.backgroundFails = true;
    leaf.Drive();
    EXPECT_EQ(second.MessageTexts(), std::vector<std::string>{"fail to malloc for ppFlipSubImage"});
    leaf.ExpectFinished();
}

}  // namespace

// A repaint that comes while a Natural frame is being made takes the frame
// lock at once and paints the frame before: the lock is held only to copy
// the made frame in.
TEST(TurnDrivers, ANaturalFrameIsMadeWithTheFrameLockFree) {
    DriverRun run(TURN_STYLE_NATURAL, 80, 60);
    int framesMade = 0;
    int lockTakenWhileMaking = 0;
    std::vector<PixelRect> seenWhileMaking;
    run.turn.m_makeFrame = [&](int f, int forward, unsigned char* mask, unsigned char* leaf, PixelRect* rect) {
        // After one frame made under the lock the others need no checking.
        if (lockTakenWhileMaking < framesMade++) return MakeFrame(f, forward, mask, leaf, rect);
        // Another thread, as the painter is; it gives up after a while, so
        // that a held lock fails the test instead of hanging it.
        bool taken = false;
        PixelRect seen{};
        std::thread painter([&run, &taken, &seen] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!run.turn.m_frameLock.try_lock()) {
                if (std::chrono::steady_clock::now() > giveUp) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            seen = run.turn.m_rcDirty[0];
            run.turn.m_frameLock.unlock();
            taken = true;
        });
        painter.join();
        if (taken) {
            ++lockTakenWhileMaking;
            seenWhileMaking.push_back(seen);
        }
        return MakeFrame(f, forward, mask, leaf, rect);
    };
    run.Drive(0);
    ASSERT_EQ(run.result, 0);
    EXPECT_GT(framesMade, 5);
    EXPECT_EQ(lockTakenWhileMaking, framesMade);
    // Meanwhile the painter finds the frame shown before, never one half made.
    ASSERT_EQ(seenWhileMaking.size(), run.pane.dirty.size());
    EXPECT_EQ(seenWhileMaking[0].left, -1) << "no frame before the first";
    for (size_t k = 1; k < seenWhileMaking.size(); ++k) {
        EXPECT_EQ(seenWhileMaking[k].left, run.pane.dirty[k - 1].left) << k;
        EXPECT_EQ(seenWhileMaking[k].right, run.pane.dirty[k - 1].right) << k;
    }
    const int w = run.turn.m_anWidth[1];
    const int h = run.turn.m_anHeight[1];
    EXPECT_EQ(NaturalFramesShown(run.pane, w, h), (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21}));
    run.ExpectFinished();
}
