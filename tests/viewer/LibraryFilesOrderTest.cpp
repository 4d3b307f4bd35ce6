// The view's page decoding and other documents' library file work (a save's
// copy) never run at once: the library shares its file pools and its
// portcaster between documents without a lock.

#include <gtest/gtest.h>

#include <mutex>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"
#include "djvuguard/LibraryFilesLock.h"

namespace {

bool DecoderRunning(CLumenpaneCtrlView* view) {
    return view->m_threads.IsRunning(&CLumenpaneCtrlView::DecodePagesThread);
}

}  // namespace

TEST(LibraryFilesOrder, DecodingAheadWaitsWhileOtherLibraryFileWorkRuns) {
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu2spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    while (DecoderRunning(view)) Pump(5);
    ASSERT_EQ(view->IsPagePending(4), -1);

    {
        const std::lock_guard<std::mutex> otherWork(LibraryFilesLock());
        view->OnNextPage();
        ASSERT_TRUE(WaitForPicture(view));
        // Time enough to decode the small page many times over.
        Pump(1000);
        EXPECT_EQ(view->IsPagePending(4), -1) << "decoded while another document's file work held the library";
        EXPECT_TRUE(DecoderRunning(view));
    }
    while (DecoderRunning(view)) Pump(5);
    EXPECT_EQ(view->IsPagePending(4), 0);
}
