// The page workers: decoding around the spread, panning, resizing, and
// replacing or abandoning workers that are still running.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <DjVuImage.h>
#include <GBitmap.h>
#include <JB2Image.h>

#include <map>
#include <set>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"
#include "support/SharedShapeBook.h"
#include "support/StillClock.h"
#include "viewer/CountedAlloc.h"
#include "viewer/DecodedPage.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"


namespace {

std::vector<int> DecodedPages(CLumenpaneCtrlView* view) {
    std::vector<int> pages;
    std::lock_guard<std::mutex> lock(view->m_state.m_pagesLock);
    ListIterator it;
    for (auto* record = static_cast<DecodedPage*>(ListFirst(view->m_state.m_pDecodedPages, &it)); record;
         record = static_cast<DecodedPage*>(ListNext(&it)))
        pages.push_back(record->nPage);
    return pages;
}

void WaitForDecoder(CLumenpaneCtrlView* view) {
    while (view->m_threads.IsRunning(&CLumenpaneCtrlView::DecodePagesThread)) Pump(5);
}

// Opens a sample document and waits until its first spread is shown and
// decoding ahead has ended.
::testing::AssertionResult OpenAndSettle(CLumenpaneCtrlView* view, const char* name) {
    if (view->OpenLocalFile(fixtures::SampleDocument(name)) != 0)
        return ::testing::AssertionFailure() << name << " did not open";
    if (!WaitForPicture(view)) return ::testing::AssertionFailure() << name << " showed no spread";
    WaitForDecoder(view);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ViewWorkers, PendingPagesAndTheDecodeWindow) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_TRUE(OpenAndSettle(view, "djvu2spec.djvu"));
    const int n = view->m_state.m_nPageCount;
    EXPECT_EQ(DecodedPages(view), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(view->IsPagePending(0), 0);
    EXPECT_EQ(view->IsPagePending(n + 1), 0);
    EXPECT_EQ(view->IsPagePending(2), 0);
    EXPECT_EQ(view->IsPagePending(4), -1);

    ASSERT_TRUE(JumpLikeTheUser(view, 5));
    ASSERT_TRUE(WaitForPicture(view));
    WaitForDecoder(view);
    EXPECT_EQ(DecodedPages(view), (std::vector<int>{1, 2, 3, 5, 6, 4, 7, 8}));
}

TEST(ViewWorkers, PagingThroughABookKeepsTheListBounded) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    const int n = view->m_state.m_nPageCount;
    size_t largest = 0;
    for (int left = 0; left <= n; left += 2) {
        ASSERT_TRUE(JumpLikeTheUser(view, left));
        ASSERT_TRUE(WaitForPicture(view));
        largest = std::max(largest, DecodedPages(view).size());
    }
    WaitForDecoder(view);
    // The decode window of six pages and the recent ones; never the whole book.
    EXPECT_LE(largest, 16u);
    EXPECT_EQ(view->IsPagePending(n), 0);
}

namespace {

// The bitmap each decoded page draws its first shape from, by page.
std::map<int, const DJVU::GBitmap*> FirstShapes(CLumenpaneCtrlView* view) {
    std::map<int, const DJVU::GBitmap*> shapes;
    std::lock_guard<std::mutex> lock(view->m_state.m_pagesLock);
    ListIterator it;
    for (auto* record = static_cast<DecodedPage*>(ListFirst(view->m_state.m_pDecodedPages, &it)); record;
         record = static_cast<DecodedPage*>(ListNext(&it)))
        shapes[record->nPage] = record->pImage->get_fgjb()->get_shape(0).bits;
    return shapes;
}

}  // namespace

TEST(ViewWorkers, PagesDrawingOneSharedShapeHoldOneCopyOfIt) {
    const std::string path = fixtures::FreshTestFolder("view-shared-shape") + "/book.djvu";
    constexpr int kPages = 12;
    ASSERT_TRUE(MakeSharedShapeBook(path, kPages, 1600));
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(path), 0);
    // Not so far that page 1 leaves the list.
    for (int left = 2; left <= 6; left += 2) {
        ASSERT_TRUE(JumpLikeTheUser(view, left));
        ASSERT_TRUE(WaitForPicture(view));
    }
    WaitForDecoder(view);
    const std::map<int, const DJVU::GBitmap*> shapes = FirstShapes(view);
    // Page 1, decoded by the open, and the pages the moves had decoded.
    ASSERT_EQ(shapes.count(1), 1u);
    ASSERT_GE(shapes.size(), 4u);
    // Page 1 draws the library's shape; every other page one copy of it.
    std::set<const DJVU::GBitmap*> copies;
    for (const auto& [page, shape] : shapes)
        if (page != 1) copies.insert(shape);
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.count(shapes.at(1)), 0u);
    EXPECT_EQ(view->m_state.m_privateShapes.ShapesCopied(), 1u);
}

TEST(ViewWorkers, PanMovesThePictureAsARenderingWould) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    ASSERT_TRUE(JumpLikeTheUser(view, 2));
    ASSERT_TRUE(WaitForPicture(view));
    view->ToggleZoomAt(view->width() / 2, view->height() / 2);
    ASSERT_TRUE(WaitForPicture(view));
    CViewerState& s = view->m_state;
    ASSERT_EQ(s.m_bZoomed.load(), 1);
    s.m_nScrollX = s.m_nMaxScrollX / 2;
    s.m_nScrollY = s.m_nMaxScrollY / 2;
    const struct {
        int dx, dy;
    } moves[] = {{70, 0}, {-70, 30}, {0, -40}, {25, -35}, {-3, 1}, {2000, 0}, {0, -2000}, {-300, 300}};
    for (const auto& move : moves) {
        ASSERT_TRUE(view->StartDisplayWorker(2));
        ASSERT_TRUE(WaitForPicture(view));
        if (!DragBy(view, move.dx, move.dy)) continue;
        ASSERT_TRUE(WaitForPicture(view));
        RgbImage* panned = CopyShownImage(view);
        ASSERT_TRUE(view->StartDisplayWorker(2));
        ASSERT_TRUE(WaitForPicture(view));
        RgbImage* rendered = CopyShownImage(view);
        EXPECT_TRUE(SamePicture(panned, rendered)) << move.dx << "," << move.dy;
        FreeRgbImage(panned);
        FreeRgbImage(rendered);
    }
}

TEST(ViewWorkers, ReplacedAndAbandonedWorkersLeaveNothingBehind) {
    {
        HostedView host;
        CLumenpaneCtrlView* view = host.view;
        ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
        int started = 0;
        for (int i = 0; i < 20; ++i) {
            // Each new display worker replaces the last while its renderings
            // run; past ten active workers the registry refuses one.
            view->m_threads.RequestStop(&CLumenpaneCtrlView::DisplayThread);
            if (view->StartDisplayWorker(2)) ++started;
            Pump(i % 3);
        }
        EXPECT_GT(started, 10);
        // The last start may have been among the refused ones, with every
        // started worker told to stop: one more, once there is room, shows the spread.
        while (!view->StartDisplayWorker(2)) Pump(5);
        ASSERT_TRUE(WaitForPicture(view));
        RgbImage* shown = CopyShownImage(view);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->nWidth, 2 * view->m_state.m_nDisplayWidth);
        FreeRgbImage(shown);
        // An open while the last one still renders, then the view goes while another renders.
        view->OnZoomIn();
        ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu2spec.djvu")), 0);
        ASSERT_TRUE(WaitForPicture(view));
        while (view->m_threads.CountActive() > 0) Pump(5);
        // Replaced, refused and finished workers all gave back their count:
        // a count left over would hold decoding ahead back for good.
        EXPECT_EQ(view->m_rendering.Count(), 0);
        view->OnZoomIn();
    }
    EXPECT_EQ(g_nLiveBlocks.load(), 0);
}


TEST(ViewWorkers, RefusedWorkersAreFailuresAndInputStaysAccepted) {
    platform::ScriptedDialogs dialogs;
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_TRUE(OpenAndSettle(view, "lizard2002.djvu"));

    FillRegistry(view);
    view->OnZoomIn();
    EXPECT_FALSE(view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread));
    EXPECT_EQ(view->m_bInputReady.load(), 1);
    EXPECT_EQ(view->m_rendering.Count(), 0);
    EmptyRegistry(view);

    // The open's own decode worker refused: the open failed, and says so.
    FillRegistry(view);
    EXPECT_EQ(view->OpenLocalFile(fixtures::SampleDocument("lizard2007.djvu")), 1);
    ASSERT_FALSE(dialogs.MessageTexts().empty());
    EXPECT_EQ(dialogs.MessageTexts().back(), "Invalid Djvu File Format!");
    EmptyRegistry(view);
}

// A spread whose pages no decoder will list: blank in an open document; while
// a document opens, nothing (its open fails then, and says so).
TEST(ViewWorkers, MissingPagesShowBlankOnlyInAnOpenDocument) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_TRUE(OpenAndSettle(view, "djvu2spec.djvu"));
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "opening");
        {
            std::lock_guard<std::mutex> lock(view->m_state.m_pagesLock);
            ListDestroy(view->m_state.m_pDecodedPages);
            view->m_state.m_pDecodedPages = ListCreate(FreeDecodedPage);
        }
        view->m_bShownOnce = 0;
        view->m_state.m_bDocOpen = open ? 1 : 0;
        ASSERT_TRUE(view->StartDisplayWorker(2));
        // Until the worker has ended and the paint it posted has run: that
        // paint holds its own count until then.
        ASSERT_TRUE(WaitForPicture(view));
        EXPECT_EQ(view->m_bShownOnce.load(), open ? 1 : 0);
        EXPECT_EQ(view->m_rendering.Count(), 0);
    }
    view->m_state.m_bDocOpen = 1;
}

// Decoding ahead must not wait for a paint that only the user-interface
// thread runs while that thread waits for the pages it decodes: a Next
// right after the first spread's display worker, before any event is
// handled, has its pages decoded without a wait of the look-ahead running
// out on that paint. The clock stands still: no such wait runs out by
// itself, however slow the machine.
TEST(ViewWorkers, NextRightAfterADisplayWorkerDoesNotWaitForItsPaint) {
    const std::string path = fixtures::FreshTestFolder("next-at-once") + "/book.djvu";
    fixtures::DjvuDocRecipe recipe;
    recipe.pages = 8;
    ASSERT_TRUE(fixtures::MakeDjvuDocument(path, recipe));
    const fixtures::StillClock clock;
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(path), 0);
    QElapsedTimer giveUp;
    giveUp.start();
    while (view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread) && giveUp.elapsed() < 60000)
        platform::SleepMs(1);
    ASSERT_FALSE(view->m_threads.IsRunning(&CLumenpaneCtrlView::DisplayThread));
    ASSERT_EQ(view->m_rendering.Count(), 1) << "the first spread's paint is posted and not yet run";

    view->OnNextPage();
    EXPECT_EQ(view->m_rendering.WaitsRunOut(), 0);
    EXPECT_EQ(view->m_state.m_nLeftPage, 2);
}

// A display worker renders a fitted spread at the width rule's width, and
// leaves the view's width alone: a size change or zoom may have set it
// meanwhile. The size rules give whole 4-pixel groups themselves.
TEST(ViewWorkers, TheDisplayWorkerLeavesTheDisplayWidthAsItFindsIt) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_TRUE(OpenAndSettle(view, "djvu3spec.djvu"));
    for (int i = 1; i <= 4; ++i) {
        host.frame->resize(1100 + 3 * i, 760 + 5 * i);
        QApplication::processEvents();
        EXPECT_EQ(view->m_state.m_nDisplayWidth % 4, 0) << i;
    }
    while (view->m_threads.CountActive() > 0) Pump(5);
    ASSERT_TRUE(WaitForPicture(view));

    const int width = view->m_state.m_nDisplayWidth - 5;
    view->m_state.m_nDisplayWidth = width;
    ASSERT_TRUE(view->StartDisplayWorker(2));
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(view->m_state.m_nDisplayWidth, width);
    RgbImage* shown = CopyShownImage(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->nWidth, 2 * (width - width % 4));
    FreeRgbImage(shown);
}
