// The page view's cursors: the cursor of each cursor state, and the cursor
// requests that reach the view through its host.

#include <QGuiApplication>

#include "viewer/LumenpaneCtrlView.h"
#include "viewer/ViewHost.h"

namespace {

// The top edge of the view that a request without a window leaves alone.
constexpr int kTopBandWithoutCursor = 35;

}  // namespace

int CLumenpaneCtrlView::ApplyCursor() {
    const int state = m_state.m_nCursorState;
    if (state == 0) {
        // Over the whole program, whatever window is under the mouse.
        if (!m_bWaitOverride) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_bWaitOverride = true;
        return 1;
    }
    if (m_bWaitOverride) QGuiApplication::restoreOverrideCursor();
    m_bWaitOverride = false;
    switch (state) {
    case 2: setCursor(m_state.m_bZoomed ? m_hCurZoomOut : m_hCurZoomIn); return 1;
    case 3: setCursor(m_hCurZoomOut); return 1;
    case 4: setCursor(m_hCurGrab); return 1;
    default: return 0;
    }
}

int CLumenpaneCtrlView::OnFrameSetCursor(QWidget* window, int, int) {
    if (m_state.m_nCursorState == 0 || window == this) {
        ApplyCursor();
        return 1;
    }
    const QPoint mouse = QCursor::pos();
    const QRect rect(mapToGlobal(QPoint(0, 0)), size());
    if (mouse.x() >= rect.left() && mouse.x() <= rect.right() && mouse.y() >= rect.top() + kTopBandWithoutCursor &&
        mouse.y() <= rect.bottom())
        ApplyCursor();
    return 1;
}

void CLumenpaneCtrlView::SendSetCursor(QWidget* window) {
    if (m_pFrame)
        m_pFrame->PassSetCursor(window, 0, 0);
    else
        OnFrameSetCursor(window, 0, 0);
}
