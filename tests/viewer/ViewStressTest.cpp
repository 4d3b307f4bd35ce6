// Many commands in quick succession on a long document, without waiting for
// the workers, then the view goes while they run. Run under the sanitizers.

#include <gtest/gtest.h>

#include <random>

#include "ViewHarness.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"
#include "viewer/CountedAlloc.h"

TEST(ViewStress, OpenZoomFitPanResizeThenClose) {
    platform::ScriptedDialogs dialogs;
    {
        HostedView host;
        CLumenpaneCtrlView* view = host.view;
        const std::string books[] = {fixtures::SampleDocument("djvu3spec.djvu"),
                                     fixtures::SampleDocument("djvulibre-book-ru.djvu")};
        ASSERT_EQ(view->OpenLocalFile(books[0]), 0);
        // A fixed seed makes the same sequence of commands on every run, so a failure can be
        // repeated.
        std::mt19937 random(20261216);
        // Both ends are included, so pick(0, 8) chooses among all nine cases.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        for (int step = 0; step < 160; ++step) {
            switch (pick(0, 8)) {
            case 0: view->OnZoomIn(); break;
            case 1: view->OnZoomOut(); break;
            case 2: view->OnFitPage(); break;
            case 3: view->ToggleZoomAt(pick(0, view->width()), pick(0, view->height())); break;
            case 4: DragBy(view, pick(-300, 300), pick(-300, 300)); break;
            case 5:
                host.frame->resize(pick(500, 1400), pick(400, 900));
                Pump(0);
                break;
            // The jump target ranges from 0 up to the current document's page count, both
            // included.
            case 6: JumpLikeTheUser(view, pick(0, view->m_state.m_nPageCount)); break;
            case 7: Pump(pick(0, 30)); break;
            case 8: {
                // Only steps divisible by four reopen a document, so opens come roughly a quarter
                // as often as the other commands.
                if (step % 4 == 0) {
                    ASSERT_EQ(view->OpenLocalFile(books[pick(0, 1)]), 0);
                }
                break;
            }
            }
        }
        // No dialog message may have been raised by any of the commands.
        EXPECT_TRUE(dialogs.Messages().empty());
        // The view is destroyed with workers still running.
        view->OnZoomIn();
        host.frame->resize(800, 600);
    }
    // Once the closing brace has destroyed the host and its view, every counted block must have
    // been given back.
    EXPECT_EQ(g_nLiveBlocks.load(), 0);
}
