// Resizing the main window: the spread is laid out again at once and
// rendered once, after the resizing has stopped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "ViewHarness.h"
#include "platform/Clock.h"
#include "support/DjvuFixtures.h"
#include "viewer/SpreadLayout.h"

namespace {

using View = CLumenpaneCtrlView;

bool DisplayRunning(View* view) { return view->m_threads.IsRunning(&View::DisplayThread); }

// The program's sleeps, counted: the resize worker's quiet time is made of
// them, and is measured in them, not on a clock that a busy machine stretches.
// While held, sleeps wait to begin: a burst of changes then comes within the
// quiet time, however slowly the machine handles it.
class CountedSleeps {
public:
    CountedSleeps() {
        platform::SetClockForTesting(nullptr, [this](uint32_t ms) {
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_released.wait(lock, [this] { return !m_held; });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            m_slept += ms;
        });
    }
    ~CountedSleeps() {
        Release();
        platform::SetClockForTesting(nullptr, nullptr);
    }
    CountedSleeps(const CountedSleeps&) = delete;
    CountedSleeps& operator=(const CountedSleeps&) = delete;
    uint32_t Slept() const { return m_slept; }
    void Hold() {
        std::lock_guard<std::mutex> lock(m_lock);
        m_held = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_held = false;
        }
        m_released.notify_all();
    }

private:
    std::atomic<uint32_t> m_slept{0};
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_held = false;
};

// Long enough for a resize worker that should not be there to render.
constexpr int kPastTwoQuietTimesMs = 3 * View::kResizeQuietMs;

TEST(ViewResize, ABurstOfSizeChangesRendersOnceWhenItStops) {
    // Outlives the view, whose workers may sleep until they have left.
    CountedSleeps sleeps;
    HostedView host(900, 600);
    View* view = host.view;
    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
    ASSERT_TRUE(WaitForPicture(view));
    while (view->m_threads.CountActive() > 0) Pump(5);
    const RgbImage* before = view->m_state.m_pShownImage;

    // No other worker runs: the sleeps counted from here are the resize worker's.
    sleeps.Hold();
    uint32_t beforeLastChange = 0;
    uint32_t afterLastChange = 0;
    for (int i = 1; i <= 10; ++i) {
        beforeLastChange = sleeps.Slept();
        host.frame->resize(900 + 70 * i, 600 + 40 * i);
        QApplication::processEvents();
        afterLastChange = sleeps.Slept();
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
    EXPECT_EQ(pw, spread::CutToMultipleOf4(fit.width));
    EXPECT_EQ(ph, fit.height);
    EXPECT_EQ(view->m_state.m_pShownImage, before);
    sleeps.Release();

    // The worker leaves right after it has started the display worker.
    QElapsedTimer giveUp;
    giveUp.start();
    while (view->m_threads.IsRunning(&View::ResizeDebounceThread) && giveUp.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_FALSE(view->m_threads.IsRunning(&View::ResizeDebounceThread));
    const uint32_t slept = sleeps.Slept();
    // A quiet time whole after the last change, at most the one it came in before that.
    EXPECT_GE(slept - beforeLastChange, View::kResizeQuietMs);
    EXPECT_LE(slept - afterLastChange, 2 * View::kResizeQuietMs);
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

// Opens the sample and waits until no worker runs.
void OpenAndSettle(HostedView& host, const char* name) {
    ASSERT_EQ(host.view->OpenLocalFile(fixtures::SampleDocument(name)), 0);
    ASSERT_TRUE(WaitForPicture(host.view));
    while (host.view->m_threads.CountActive() > 0) Pump(5);
}

// A resize worker still waiting for quiet when another document opens would
// start a display worker in the middle of the open, or after it for the old
// size: the open stops it and waits until it has left, slow as its last steps are.
TEST(ViewResize, AnOpenStopsAPendingResizeAndWaitsForIt) {
    HostedView host(900, 600);
    View* view = host.view;
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle(host, "djvu3spec.djvu"));
    view->m_threads.SetLeaveDelayForTests(100);
    host.frame->resize(1000, 680);
    QApplication::processEvents();
    ASSERT_EQ(view->m_nResizeCount.load(), 1);

    ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu2spec.djvu")), 0);
    EXPECT_FALSE(view->m_threads.IsRunning(&View::ResizeDebounceThread));
    EXPECT_EQ(view->m_nResizeCount.load(), 0);
    view->m_threads.SetLeaveDelayForTests(0);
    ASSERT_TRUE(WaitForPicture(view));
    // Past the old resize worker's time, nothing renders again.
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < kPastTwoQuietTimesMs) {
        ASSERT_FALSE(DisplayRunning(view));
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // And the next size change is rendered again.
    host.frame->resize(960, 640);
    QApplication::processEvents();
    EXPECT_EQ(view->m_nResizeCount.load(), 1);
}

// With no room in the registry for a resize worker, the size change is not
// counted for a worker that never came, and is rendered once there is room.
TEST(ViewResize, ASizeChangeWithoutRoomForItsWorkerIsRenderedLater) {
    HostedView host(900, 600);
    View* view = host.view;
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle(host, "djvu3spec.djvu"));
    FillRegistry(view);
    host.frame->resize(1040, 700);
    QApplication::processEvents();
    EXPECT_EQ(view->m_nResizeCount.load(), 0);
    EmptyRegistry(view);

    const int pw = view->m_state.m_nDisplayWidth;
    const int ph = view->m_state.m_nDisplayHeight;
    auto shownSize = [view] {
        std::lock_guard<std::mutex> lock(view->m_state.m_shownLock);
        const RgbImage* shown = view->m_state.m_pShownImage;
        return shown ? QSize(shown->nWidth, shown->nHeight) : QSize();
    };
    QElapsedTimer waited;
    waited.start();
    while (shownSize() != QSize(2 * pw, ph) && waited.elapsed() < 60000) Pump(10);
    EXPECT_EQ(shownSize(), QSize(2 * pw, ph));
    EXPECT_TRUE(WaitForPicture(view));
    EXPECT_EQ(view->m_nResizeCount.load(), 0);
}

}  // namespace
