// The page view's life: creation and destruction, without a document and
// with workers still busy.

#include <gtest/gtest.h>

#include <QApplication>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"
#include "viewer/CountedAlloc.h"

// The view is built alone, with no main frame and no document, and lives only inside the inner
// block so that its destructor has run before the live-block count is read.
TEST(ViewLife, CreatedWithItsCursorsAndClosedWithoutLeaks) {
    {
        CLumenpaneCtrlView view;
        for (const QCursor* cursor :
             {&view.m_hCurZoomIn, &view.m_hCurZoomOut, &view.m_hCurGrab, &view.m_hCurHand, &view.m_hCurSelect})
            EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
        EXPECT_TRUE(view.testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(view.m_state.m_pDocument, nullptr);
        EXPECT_EQ(view.m_state.m_bNoBookmarks, 1);
        EXPECT_EQ(view.m_bInputReady.load(), 1);
        // OnDestroy raises the closing flag; the checks that follow hold the view to its closed
        // behaviour.
        view.OnDestroy();
        EXPECT_EQ(view.m_bClosing.load(), 1);
        // Closed, it paints nothing and opens nothing.
        EXPECT_EQ(view.OpenDocument("file:///nowhere.djvu"), 0);
        // The path is still recorded, though nothing is opened.
        EXPECT_TRUE(view.m_strDocPath == "file:///nowhere.djvu");
    }
    // Zero means every block counted by the counted allocator was released by the time the view
    // was destroyed.
    EXPECT_EQ(g_nLiveBlocks.load(), 0);
}

namespace {

using View = CLumenpaneCtrlView;

// What keeps workers busy when the view goes; each worker's last steps are
// made slow, so that a worker still at them when the view is freed is caught
// (by AddressSanitizer: it would act on the freed view).
struct WorkersAtClose {
    const char* name;
    // Runs inside the host's scope; an ASSERT here leaves only this lambda, and the test carries
    // on.
    void (*start)(HostedView& host);
};

// Waits for the picture, then pumps until no worker is registered, so a leave delay set afterwards
// reaches only workers started later.
void Settle(View* view) {
    ASSERT_TRUE(WaitForPicture(view));
    while (view->m_threads.CountActive() > 0) Pump(5);
}

const WorkersAtClose kWorkersAtClose[] = {
    {"an open: display, render and decode workers",
     [](HostedView& host) {
         // The delay is set before the open, so every worker the open starts is slowed.
         host.view->m_threads.SetLeaveDelayForTests(100);
         ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
     }},
    {"a spread still rendering",
     [](HostedView& host) {
         ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
         Settle(host.view);
         // Set after Settle, so only the display worker started next is slowed.
         host.view->m_threads.SetLeaveDelayForTests(100);
         ASSERT_TRUE(host.view->StartDisplayWorker(2));
     }},
    {"a pan of a zoomed spread",
     [](HostedView& host) {
         ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
         Settle(host.view);
         host.view->ToggleZoomAt(host.view->width() / 2, host.view->height() / 2);
         Settle(host.view);
         ASSERT_TRUE(host.view->m_state.m_bZoomed);
         host.view->m_threads.SetLeaveDelayForTests(100);
         // True means the scroll moved, so the drag did pan.
         ASSERT_TRUE(DragBy(host.view, 40, 30));
     }},
    {"a pending resize",
     [](HostedView& host) {
         ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
         Settle(host.view);
         host.view->m_threads.SetLeaveDelayForTests(100);
         host.frame->resize(host.frame->width() + 90, host.frame->height() + 60);
         QApplication::processEvents();
         // The resize leaves a debounce worker registered, which must still be alive when the view
         // closes.
         ASSERT_TRUE(host.view->m_threads.IsRunning(&View::ResizeDebounceThread));
     }},
    {"a page turn with its decoding ahead",
     [](HostedView& host) {
         ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
         Settle(host.view);
         host.view->m_threads.SetLeaveDelayForTests(100);
         host.view->OnNextPage();
         ASSERT_TRUE(host.view->m_threads.IsRunning(&View::DisplayThread));
     }},
};

}  // namespace

TEST(ViewLife, ClosedWhileWorkersTakeTheirLastStepsSlowly) {
    for (const WorkersAtClose& c : kWorkersAtClose) {
        SCOPED_TRACE(c.name);
        {
            HostedView host;
            // The host goes right after start returns, so its destruction meets workers still in
            // their slowed last steps.
            c.start(host);
        }
        // Checked in each case, so a leak is reported under the traced name.
        EXPECT_EQ(g_nLiveBlocks.load(), 0);
    }
}
