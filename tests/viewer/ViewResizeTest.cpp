// Resizing the main window: the spread is laid out again at once and
// rendered once, after the resizing has stopped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "ViewHarness.h"
#include "support/DjvuFixtures.h"
#include "viewer/SpreadLayout.h"

namespace {

using View = CLumenpaneCtrlView;

bool DisplayRunning(View* view) { return view->m_threads.IsRunning(&View::DisplayThread); }

// Time for the threads to be scheduled on a loaded machine, beyond the worker's own 1400 ms.
#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer slows every thread several times over.
constexpr qint64 kSchedulingSlackMs = 1200;
#else
constexpr qint64 kSchedulingSlackMs = 300;
#endif

TEST(ViewResize, ABurstOfSizeChangesRendersOnceWhenItStops) {
    HostedView host(900, 600);
    View* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    while (view->m_threads.CountActive() > 0) Pump(5);
    const RgbImage* before = view->m_state.m_pShownImage;

    QElapsedTimer sinceLastChange;
    for (int i = 1; i <= 10; ++i) {
        // Started before the change: the worker's last wait begins after the
        // change arrives, and events may take a while on a loaded machine.
        sinceLastChange.start();
        host.frame->resize(900 + 70 * i, 600 + 40 * i);
        QApplication::processEvents();
        // One resize worker counts them all; a second would have begun at 0 again.
        EXPECT_EQ(view->m_nResizeCount.load(), i);
        EXPECT_FALSE(DisplayRunning(view));
        Pump(20);
    }
    // The layout follows at once; the picture waits.
    const int pw = view->m_state.m_nDisplayWidth;
    const int ph = view->m_state.m_nDisplayHeight;
    const spread::PageSize fit =
        spread::FitPageSize(view->width() - 40, view->height() - 40, view->m_state.m_nPageWidth100,
                            view->m_state.m_nPageHeight100);
    EXPECT_EQ(pw, fit.width);
    EXPECT_EQ(ph, fit.height);
    EXPECT_EQ(view->m_state.m_pShownImage, before);

    while (!DisplayRunning(view) && sinceLastChange.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 1);
    const qint64 waited = sinceLastChange.elapsed();
    EXPECT_GE(waited, 700);
    EXPECT_LE(waited, 1400 + kSchedulingSlackMs);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(view->m_nResizeCount.load(), 0);

    RgbImage* shown = CopyShownImage(view);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->nWidth, 2 * spread::CutToMultipleOf4(pw));
    EXPECT_EQ(shown->nHeight, ph);
    FreeRgbImage(shown);

    // Nothing more is rendered afterwards.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 800) {
        EXPECT_FALSE(DisplayRunning(view));
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace
