// Size changes of the page view: a new layout at once, the rendering left to
// the resize worker once the resizing has stopped; a size change during a
// page turn waits for the turn's end.

#include <QMetaObject>

#include "platform/Clock.h"
#include "viewer/LumenpaneCtrlView.h"

void CLumenpaneCtrlView::OnSize(int, int, int) {
    if (!m_state.m_pDocument || !m_state.m_bDocOpen || m_bClosing || !m_bShownOnce) return;
    if (TurnInProgress()) {
        m_bResizePending = 1;
        return;
    }
    if (m_nResizeCount == 0) {
        StartResizeWorker();
        if (m_bClosing) return;
    }
    ++m_nResizeCount;
    ComputeSpreadLayout();
    if (m_state.m_nZoom != 0)
        ApplyZoomRule();
    else
        ApplyFitRule();
    UpdateScrollLimits();
}

void CLumenpaneCtrlView::PostShownFollowUps() {
    platform::WorkerThread* current = platform::WorkerThread::Current();
    std::shared_ptr<platform::WorkerThread> poster = current ? current->shared_from_this() : nullptr;
    // Posted, never sent: the user-interface thread may be waiting for this worker.
    QMetaObject::invokeMethod(
        this,
        [this, poster] {
            if (m_bClosing) return;
            SendSetCursor();
            if (!m_bResizePending) return;
            // The worker ends right after posting; until it has left, its turn would still count as running.
            while (poster && m_threads.IsRegistered(poster.get())) platform::SleepMs(1);
            m_bResizePending = 0;
            OnSize(0, width(), height());
        },
        Qt::QueuedConnection);
}
