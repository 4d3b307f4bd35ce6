// The frame's cursor requests: each mouse move or entry over one of its
// windows, and the page view's own requests, reach the page view first.

#include <QEvent>

#include "app/MainFrame.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

// The mouse is over a window's client area.
constexpr int kHitClient = 1;

}  // namespace

bool CMainFrame::OnSetCursor(QWidget* window, int hitTest, int message) {
    if (CLumenpaneCtrlView* view = GetPageView()) view->OnFrameSetCursor(window, hitTest, message);
    // The frame's own handling is the toolkit's: each window shows its cursor.
    return false;
}

void CMainFrame::PassSetCursor(QWidget* window, int hitTest, int message) { OnSetCursor(window, hitTest, message); }

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->window() == this) OnSetCursor(window, kHitClient, type);
    }
    return QMainWindow::eventFilter(watched, event);
}
