// Size changes of the page view: a new layout at once, the rendering left to
// the resize worker once the resizing has stopped; a size change during a
// page turn waits for the turn's end.

#include <QMetaObject>
#include <QTimer>

#include <chrono>

#include "viewer/LumenpaneCtrlView.h"

void CLumenpaneCtrlView::OnSize(int, int, int) {
    if (!m_state.m_pDocument || !m_state.m_bDocOpen || m_bClosing || !m_bShownOnce) return;
    if (TurnInProgress()) {
        m_bResizePending = 1;
        return;
    }
    // Counted only for a resize worker that waits for it: one that cannot
    // start leaves the count at 0 and is tried again after the quiet time.
    if (++m_nResizeCount == 1 && !StartResizeWorker()) {
        m_nResizeCount = 0;
        RetryResizeLater();
    }
    if (m_bClosing) return;
    ComputeSpreadLayout();
    if (m_state.m_nZoom != 0)
        ApplyZoomRule();
    else
        ApplyFitRule();
    UpdateScrollLimits();
}

void CLumenpaneCtrlView::RetryResizeLater() {
    // Dropped with the view; a size change that started a worker meanwhile
    // makes it needless. It renders no sooner than the worker would have.
    QTimer::singleShot(std::chrono::milliseconds(kResizeQuietMs), this, [this] {
        if (m_nResizeCount == 0) OnSize(0, width(), height());
    });
}

// Called once the spread is shown, a turn's included: its turn has ended, so
// the size change held back meanwhile is handled now.
void CLumenpaneCtrlView::PostShownFollowUps() {
    // Posted, never sent: the user-interface thread may be waiting for this worker.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bClosing) return;
            SendSetCursor();
            if (!m_bResizePending) return;
            m_bResizePending = 0;
            OnSize(0, width(), height());
        },
        Qt::QueuedConnection);
}
