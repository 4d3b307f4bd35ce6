// The resize worker: one re-rendering after the window has kept its size for
// 700 ms. It is a registered worker like the others: an open or the close
// stops it and waits until it has left.

#include "platform/Clock.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

// The sleep is cut into slices so that a stop never waits for it.
constexpr uint32_t kSliceMs = 10;

}  // namespace

bool CLumenpaneCtrlView::StartResizeWorker() { return m_threads.StartThread(&ResizeDebounceThread, this, 0); }

unsigned CLumenpaneCtrlView::ResizeDebounceThread(void* param) {
    auto* view = static_cast<CLumenpaneCtrlView*>(param);
    const unsigned result = view->DebounceResize();
    // Stopped, the size changes it counted are dropped with it: whoever
    // stopped it lays the view out again, and the next change starts a new worker.
    if (result != 0) view->m_nResizeCount = 0;
    return result;
}

bool CLumenpaneCtrlView::SleepUnlessStopped(uint32_t ms) {
    for (uint32_t slept = 0; slept < ms; slept += kSliceMs) {
        if (ShouldStop()) return false;
        platform::SleepMs(kSliceMs);
    }
    return !ShouldStop();
}

bool CLumenpaneCtrlView::StopAndWaitFor(platform::ThreadProc proc) {
    if (!m_threads.IsRunning(proc)) return true;
    m_threads.RequestStop(proc);
    while (m_threads.IsRunning(proc)) {
        if (ShouldStop()) return false;
        platform::SleepMs(kSliceMs);
    }
    return true;
}

unsigned CLumenpaneCtrlView::DebounceResize() {
    int seen = m_nResizeCount;
    for (;;) {
        if (!SleepUnlessStopped(kResizeQuietMs)) return 1;
        const int now = m_nResizeCount;
        if (now != seen) {
            seen = now;
            continue;
        }
        if (!StopAndWaitFor(&PanThread) || !StopAndWaitFor(&DisplayThread)) return 1;
        if (ShouldStop()) return 1;
        // A refused display worker is tried again after the next quiet
        // time: nothing else would render the new size.
        if (!StartDisplayWorker(2)) continue;
        // A size change counted since the last look keeps the count: its
        // layout may have come after the display worker read it.
        if (m_nResizeCount.compare_exchange_strong(seen, 0)) return 0;
    }
}
