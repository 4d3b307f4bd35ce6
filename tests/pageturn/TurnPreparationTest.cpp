// Preparing a turn: the old spread kept, the new one beside it, the old one
// rendered again when its size differs, the composite, the Natural factor
// and the box down-sampling.

#include <gtest/gtest.h>

#include "TurnTestSupport.h"
#include "platform/ScriptedDialogs.h"
#include "viewer/CountedAlloc.h"

using turntest::FakeClock;
using turntest::FakeHost;
using turntest::FakePane;
using turntest::OriginAt;

namespace {

struct Turn {
    FakeClock clock;
    CPageTurn turn;
    FakeHost host;
    FakePane pane{turn, clock};
    Turn(int style = TURN_STYLE_ROLLING) {
        host.style = style;
        turn.SetOwner(nullptr, &host);
    }
    ~Turn() { turn.FreeImages(); }

    // The move from the spread at `from` to the one at `to`, as navigation
    // records it and the display worker renders it; the old spread at w x h.
    void Record(int kind, int from, int to, int oldW = 40, int oldH = 30, int newW = 40, int newH = 30) {
        pane.ShowSpread(from, oldW, oldH);
        turn.m_nFrame = -1;
        turn.m_nPrevLeftPage = from;
        turn.m_nTurnKind = kind;
        turn.m_bForward = kind == TURN_KIND_NEXT || kind == TURN_KIND_LAST;
        turn.m_bTurning = 1;
        turn.SnapshotOldSpread();
        pane.ShowSpread(to, newW, newH);
    }
    int PageOfSlot(int slot) const { return OriginAt(turn.m_apPage[slot], 0, 0).page; }
};

TEST(TurnPreparation, TheSlotsHoldTheOldAndNewSpreadAndTheCompositeTheOuterPages) {
    for (const bool forward : {true, false}) {
        Turn t;
        t.Record(forward ? TURN_KIND_NEXT : TURN_KIND_PREV, forward ? 4 : 6, forward ? 6 : 4);
        t.turn.Prepare(0);
        ASSERT_EQ(t.turn.m_bTurning.load(), 1);
        EXPECT_EQ(t.PageOfSlot(0), 4);
        EXPECT_EQ(t.PageOfSlot(1), 5);
        EXPECT_EQ(t.PageOfSlot(2), 6);
        EXPECT_EQ(t.PageOfSlot(3), 7);
        EXPECT_TRUE(t.pane.rendered.empty()) << "the old spread was kept, not rendered again";
        EXPECT_EQ(t.turn.m_nCompositeWidth, 80);
        EXPECT_EQ(t.turn.m_nCompositeHeight, 30);
        EXPECT_EQ(OriginAt(t.turn.m_pComposite, 0, 0).page, 4);
        EXPECT_EQ(OriginAt(t.turn.m_pComposite, 40, 0).page, 7);
        EXPECT_EQ(t.turn.m_fScale, 1.0f);
    }
}

TEST(TurnPreparation, AnOldSpreadOfAnotherSizeIsRenderedAgainAtTheNewSize) {
    struct Case {
        const char* name;
        int kind, from, to;
        std::vector<int> rendered;  // pages rendered again; a blank page is made, not rendered
        int blankSlot;
    };
    const Case cases[] = {
        {"next", TURN_KIND_NEXT, 4, 6, {4, 5}, -1},
        {"next from the first spread", TURN_KIND_NEXT, 0, 2, {1}, 0},
        {"last", TURN_KIND_LAST, 3, 19, {3, 4}, -1},
        {"previous", TURN_KIND_PREV, 8, 6, {8, 9}, -1},
        {"previous from the last spread", TURN_KIND_PREV, 20, 18, {20}, 3},
        {"first", TURN_KIND_FIRST, 9, 1, {9, 10}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turn t;
        // The old spread was zoomed: only its visible parts were kept.
        t.Record(c.kind, c.from, c.to, 24, 20);
        t.turn.Prepare(0);
        EXPECT_EQ(t.turn.m_bTurning.load(), 1);
        EXPECT_EQ(t.pane.rendered, c.rendered);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(t.turn.m_apPage[slot]->nWidth, 40);
            EXPECT_EQ(t.turn.m_apPage[slot]->nHeight, 30);
        }
        if (c.blankSlot >= 0) {
            EXPECT_EQ(turntest::PixelAt(t.turn.m_apPage[c.blankSlot], 0, 0)[0], 128);
        }
    }
}

TEST(TurnPreparation, ATurnThatCannotBePreparedIsCancelled) {
    Turn noNewPage;
    noNewPage.Record(TURN_KIND_NEXT, 4, 6);
    noNewPage.pane.left = FreeRgbImage(noNewPage.pane.left);
    noNewPage.turn.Prepare(0);
    EXPECT_EQ(noNewPage.turn.m_bTurning.load(), 0);

    // The old spread rendered again still differs: the new right page is of another size.
    Turn mismatch;
    mismatch.Record(TURN_KIND_NEXT, 4, 6);
    FreeRgbImage(mismatch.pane.right);
    mismatch.pane.right = turntest::PagePicture(7, 36, 30);
    mismatch.turn.Prepare(0);
    EXPECT_EQ(mismatch.turn.m_bTurning.load(), 0);

    // Nothing is prepared for a move that recorded no turn.
    Turn idle;
    idle.Record(TURN_KIND_NEXT, 4, 6);
    idle.turn.m_bTurning = 0;
    idle.turn.FreeImages();
    idle.turn.Prepare(0);
    EXPECT_EQ(idle.turn.m_apPage[2], nullptr);
}

TEST(TurnPreparation, TheNaturalFactorFollowsTheRenderingTimeAndKeepsTheLeafAPixel) {
    struct Case {
        int style;
        uint32_t elapsed;
        int pageW, pageH;
        float factor;
        int leafW, leafH;
    };
    const Case cases[] = {
        {TURN_STYLE_NATURAL, 410, 40, 30, 1.0f, 40, 30},  {TURN_STYLE_NATURAL, 411, 40, 30, 2.0f, 20, 15},
        {TURN_STYLE_NATURAL, 3615, 40, 30, 2.0f, 20, 15}, {TURN_STYLE_NATURAL, 3616, 40, 30, 3.0f, 13, 10},
        {TURN_STYLE_NATURAL, 6821, 40, 30, 4.0f, 10, 7},  {TURN_STYLE_ROLLING, 6821, 40, 30, 1.0f, 40, 30},
        // 30 s of rendering would ask for a factor of 10: a 4 x 6 leaf keeps a pixel.
        {TURN_STYLE_NATURAL, 30000, 4, 6, 4.0f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Turn t(c.style);
        t.Record(TURN_KIND_NEXT, 4, 6, c.pageW, c.pageH, c.pageW, c.pageH);
        t.turn.Prepare(c.elapsed);
        ASSERT_EQ(t.turn.m_bTurning.load(), 1);
        EXPECT_EQ(t.turn.m_fScale, c.factor);
        EXPECT_EQ(t.turn.m_apPage[1]->nWidth, c.leafW);
        EXPECT_EQ(t.turn.m_apPage[2]->nHeight, c.leafH);
        if (c.style == TURN_STYLE_NATURAL) {
            EXPECT_EQ(t.turn.m_anWidth[1], c.leafW);
        }
        EXPECT_EQ(t.turn.m_apPage[0]->nWidth, c.pageW) << "the outer pages keep their size";
    }
}

TEST(TurnPreparation, BoxDownsampleAveragesWholeBlocksInPlace) {
    // 5 x 3, blue of pixel (x, row) = 10 * row + x; block (0, 0) also gets blue 0, 1, 1, 1.
    unsigned char pixels[5 * 3 * 3] = {};
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x) {
            unsigned char* p = pixels + 3 * (row * 5 + x);
            p[0] = static_cast<unsigned char>(10 * row + x);
            p[1] = 200;
            p[2] = static_cast<unsigned char>(x == 4 || row == 2 ? 255 : 0);
        }
    pixels[0] = 0, pixels[3] = 1, pixels[15] = 1, pixels[18] = 1;
    int w = 5, h = 3;
    BoxDownsample(2, &w, &h, pixels);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(pixels[0], 0) << "(0 + 1 + 1 + 1) / 4, truncated";
    EXPECT_EQ(pixels[3], (2 + 3 + 12 + 13) / 4);
    EXPECT_EQ(pixels[1], 200);
    EXPECT_EQ(pixels[2], 0) << "the last column and row are dropped";
    EXPECT_EQ(pixels[5], 0);

    int w1 = 5, h1 = 3;
    BoxDownsample(1, &w1, &h1, pixels);
    EXPECT_EQ(w1, 5);
    EXPECT_EQ(h1, 3);
}

TEST(TurnPreparation, ALeafTheGeneratorRefusesIsReportedAndTriedOnceMore) {
    struct Case {
        uint32_t elapsed;
        int turning;  // after the retry with the old spread rendered again
    };
    // With a factor of 1 the retry hands over the same sizes and succeeds; with
    // 2 the new face stays down-sampled, the sizes differ and the turn is cancelled.
    for (const Case c : {Case{0, 1}, Case{500, 0}}) {
        SCOPED_TRACE(c.elapsed);
        platform::ScriptedDialogs dialogs;
        Turn t(TURN_STYLE_NATURAL);
        t.Record(TURN_KIND_NEXT, 4, 6);
        // The kept old right page has lost its pixels: the generator refuses the leaf.
        unsigned char* pixels = t.turn.m_apPage[1]->pData;
        t.turn.m_apPage[1]->pData = nullptr;
        t.turn.Prepare(c.elapsed);
        CountedFree(pixels);
        EXPECT_EQ(t.turn.m_bTurning.load(), c.turning);
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"fail to PutPageImg"});
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0].caption, "Quillfern");
    }
}

}  // namespace
