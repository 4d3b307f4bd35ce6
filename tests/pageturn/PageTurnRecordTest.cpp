/*
 * Checks that a new CPageTurn record starts idle, set to animate forward, with no frame, no
 * images, no dirty rectangles and no view, and that its paint-done event is not signalled.
 * FreeImages is checked against the live-block count of the counted allocator, and a second call
 * frees nothing more. SetOwner is checked to replace the view and the frame together while leaving
 * the turn kind unchanged.
 */
#include <gtest/gtest.h>

#include "pageturn/PageTurn.h"
#include "viewer/CountedAlloc.h"

namespace {

TEST(PageTurnRecordTest, ANewRecordIsIdleAndHoldsNoImages) {
    CPageTurn turn;
    EXPECT_EQ(turn.m_bAnimate.load(), 1);
    EXPECT_EQ(turn.m_bForward.load(), 1);
    EXPECT_EQ(turn.m_nFrame.load(), -1);
    EXPECT_EQ(turn.m_bTurning.load(), 0);
    EXPECT_EQ(turn.m_pComposite, nullptr);
    for (RgbImage* page : turn.m_apPage) EXPECT_EQ(page, nullptr);
    for (int i = 0; i < CPageTurn::kFlipFrames; ++i) {
        EXPECT_EQ(turn.ppFlipMaskSubImage[i], nullptr);
        EXPECT_EQ(turn.ppFlipSubImage[i], nullptr);
        EXPECT_EQ(turn.m_rcDirty[i].left, -1);
    }
    EXPECT_EQ(turn.m_pView, nullptr);
    // A zero timeout returns at once, so false means the event starts unsignalled.
    EXPECT_FALSE(turn.m_paintDone.Wait(0));
}

TEST(PageTurnRecordTest, FreeImagesReleasesEverySlotOnceAndOwnersAreReplacedAlone) {
    // The baseline is taken first, so blocks still live from elsewhere do not change the
    // comparisons below.
    const int before = g_nLiveBlocks.load();
    CPageTurn turn;
    EXPECT_EQ(turn.FreeImages(), 0) << "nothing to release";
    for (RgbImage*& page : turn.m_apPage) page = CreateSolidImage(4, 4, 128, 128, 128);
    turn.m_pComposite = CreateSolidImage(8, 4, 128, 128, 128);
    turn.ppFlipMaskSubImage[0] = CreateSolidImage(4, 4, 0, 0, 0);
    turn.ppFlipSubImage[0] = CreateSolidImage(4, 4, 255, 255, 255);
    EXPECT_GT(g_nLiveBlocks.load(), before);
    turn.FreeImages();
    EXPECT_EQ(g_nLiveBlocks.load(), before);
    turn.FreeImages();
    EXPECT_EQ(g_nLiveBlocks.load(), before);

    // This is set before the owner calls, so the last check shows that SetOwner leaves the turn
    // kind alone.
    turn.m_nTurnKind = TURN_KIND_LAST;
    // These made-up addresses are only stored and compared here.
    auto* view = reinterpret_cast<CLumenpaneCtrlView*>(0x10);
    auto* frame = reinterpret_cast<TurnHost*>(0x20);
    auto* laterView = reinterpret_cast<CLumenpaneCtrlView*>(0x30);
    auto* laterFrame = reinterpret_cast<TurnHost*>(0x40);
    turn.SetOwner(view, frame);
    turn.SetOwner(laterView, laterFrame);
    EXPECT_EQ(turn.m_pView, laterView);
    EXPECT_EQ(turn.m_pFrame, laterFrame);
    EXPECT_EQ(turn.m_nTurnKind.load(), TURN_KIND_LAST);
}

}  // namespace
