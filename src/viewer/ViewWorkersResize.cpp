// The resize worker: one re-rendering after the window has kept its size for 700 ms.

#include "platform/Clock.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

constexpr uint32_t kQuietMs = 700;
// The sleep is cut into slices so that closing the view never waits for it.
constexpr uint32_t kSliceMs = 10;

// False when the view started closing during the sleep.
bool SleepUnlessClosing(CLumenpaneCtrlView* view, uint32_t ms) {
    for (uint32_t slept = 0; slept < ms; slept += kSliceMs) {
        if (view->m_bClosing) return false;
        platform::SleepMs(kSliceMs);
    }
    return !view->m_bClosing;
}

// Asks the running workers of `proc` to stop and waits until they have left.
bool StopAndWait(CLumenpaneCtrlView* view, platform::ThreadProc proc) {
    if (!view->m_threads.IsRunning(proc)) return true;
    view->m_threads.RequestStop(proc);
    while (view->m_threads.IsRunning(proc)) {
        if (view->m_bClosing) return false;
        platform::SleepMs(kSliceMs);
    }
    return true;
}

}  // namespace

bool CLumenpaneCtrlView::StartResizeWorker() {
    m_resizeThread = platform::WorkerThread::Start(&ResizeDebounceThread, this, 0);
    return m_resizeThread != nullptr;
}

unsigned CLumenpaneCtrlView::ResizeDebounceThread(void* param) {
    auto* view = static_cast<CLumenpaneCtrlView*>(param);
    int seen = view->m_nResizeCount;
    for (;;) {
        if (!SleepUnlessClosing(view, kQuietMs)) return 1;
        const int now = view->m_nResizeCount;
        if (now == seen) break;
        seen = now;
    }
    if (!StopAndWait(view, &PanThread) || !StopAndWait(view, &DisplayThread)) return 1;
    if (view->m_bClosing) return 1;
    if (!view->StartDisplayWorker(2)) {
        view->m_nResizeCount = 0;
        return static_cast<unsigned>(-1);
    }
    view->m_nResizeCount = 0;
    return 0;
}
