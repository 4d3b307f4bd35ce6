// Mouse and keyboard input of the page view: dragging and the wheel move a
// zoomed spread, a short click toggles the zoom, the right button and the
// page keys turn pages, plus and minus zoom.

#include <QCursor>

#include <algorithm>

#include "platform/Clock.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"
#include "viewer/VirtualKeys.h"

namespace {

constexpr int kPanStep = 70;
constexpr uint32_t kClickMs = 500;

bool IsCtrlKey(int virtualKey) { return virtualKey == VK_CONTROL || virtualKey == VK_HANJA; }

// The framework's wheel handling of a scroll view: the view is larger than
// its scroll size, so there is nothing for it to scroll.
bool ScrollViewWheel() { return false; }

}  // namespace

bool CLumenpaneCtrlView::TurnInProgress() {
    // The display worker runs every recorded turn: a record that outlived it holds no turn any more.
    return m_turn.m_bTurning == 1 && m_threads.IsRunning(&DisplayThread);
}

void CLumenpaneCtrlView::ReadCtrlState(Qt::KeyboardModifiers flags, int virtualKey, bool released) {
    if (virtualKey == VK_HANJA) m_bHanjaDown = released ? 0 : 1;
    bool ctrl = flags.testFlag(Qt::ControlModifier);
    // The Ctrl key's own event may or may not count itself among the modifiers.
    if (virtualKey == VK_CONTROL) ctrl = !released;
    m_bCtrlDown = ctrl || m_bHanjaDown ? 1 : 0;
}

CLumenpaneCtrlView::PanOutcome CLumenpaneCtrlView::MoveSpreadBy(int dx, int dy, bool grab) {
    const PixelRect view = m_state.m_rcView.Load();
    m_ptAnchor = PixelPoint{view.left + view.Width() / 2, view.top + view.Height() / 2};
    // The pan worker renders only a zoomed spread.
    if (!m_state.m_bZoomed) return PanOutcome::Unchanged;
    const int oldX = m_state.m_nScrollX;
    const int oldY = m_state.m_nScrollY;
    const int newX = std::min(std::max(oldX + dx, 0), m_state.m_nMaxScrollX);
    const int newY = std::min(std::max(oldY + dy, 0), m_state.m_nMaxScrollY);
    if (newX == oldX && newY == oldY) return PanOutcome::Unchanged;
    // The drag point stays, so the next move takes up this one's distance.
    if (m_threads.IsRunning(&PanThread)) return PanOutcome::Busy;
    m_state.m_ptDrag = PixelPoint{m_state.m_ptDrag.x - dx, m_state.m_ptDrag.y - dy};
    m_state.m_nScrollX = newX;
    m_state.m_nScrollY = newY;
    m_state.m_nPanDX = oldX - newX;
    m_state.m_nPanDY = oldY - newY;
    if (grab) {
        m_state.m_nCursorState = 4;
        ApplyCursor();
    }
    return m_threads.StartThread(&PanThread, this, 0) ? PanOutcome::Started : PanOutcome::Refused;
}

int CLumenpaneCtrlView::PanBy(int dx, int dy) {
    if (!m_state.m_bZoomed || (dx == 0 && dy == 0)) return 0;
    return MoveSpreadBy(dx, dy, false) == PanOutcome::Refused ? -1 : 0;
}

void CLumenpaneCtrlView::OnLButtonDown(Qt::KeyboardModifiers flags, PixelPoint point) {
    ReadCtrlState(flags);
    if (!m_state.m_bDocOpen || TurnInProgress()) return;
    m_dwLButtonDownTime = platform::NowMs();
    // The toolkit keeps sending the moves to the view while the button is held.
    if (m_state.m_bZoomed && !m_threads.IsRunning(&DisplayThread)) {
        m_state.m_ptDrag = point;
        m_state.m_bDragging = 1;
    } else {
        m_state.m_bDragging = 0;
    }
}

void CLumenpaneCtrlView::OnMouseMove(Qt::KeyboardModifiers flags, PixelPoint point) {
    ReadCtrlState(flags);
    if (!m_state.m_bDocOpen || TurnInProgress() || !m_state.m_bDragging) return;
    if (point.x == m_state.m_ptDrag.x && point.y == m_state.m_ptDrag.y) return;
    // The spread follows the mouse.
    if (MoveSpreadBy(m_state.m_ptDrag.x - point.x, m_state.m_ptDrag.y - point.y, true) == PanOutcome::Started)
        m_bPanned = 1;
}

void CLumenpaneCtrlView::OnLButtonUp(Qt::KeyboardModifiers flags, PixelPoint point) {
    ReadCtrlState(flags);
    if (!m_state.m_bDocOpen || TurnInProgress()) return;
    if (m_state.m_nCursorState == 4) m_state.m_nCursorState = 2;
    const bool inPlace =
        !m_state.m_bDragging || (point.x == m_state.m_ptDrag.x && point.y == m_state.m_ptDrag.y);
    // A touchpad's tap delivers press and release in the same millisecond;
    // the unsigned difference also holds across the clock's wrap.
    const bool quick = platform::ElapsedMs(m_dwLButtonDownTime, platform::NowMs()) < kClickMs;
    if (inPlace && !m_bPanned && quick) ToggleZoomAt(point.x, point.y);
    m_bPanned = 0;
    m_state.m_bDragging = 0;
    // The end of the gesture shows the cursor of the state it left.
    SendSetCursor(this);
}

// The second press of a double click is no press: it neither restarts the
// click timer nor starts a drag.
void CLumenpaneCtrlView::OnLButtonDblClk(Qt::KeyboardModifiers flags, PixelPoint) { ReadCtrlState(flags); }

void CLumenpaneCtrlView::OnRButtonUp(Qt::KeyboardModifiers flags, PixelPoint point) {
    ReadCtrlState(flags);
    if (TurnInProgress()) return;
    if (m_threads.IsRunning(&DisplayThread) || !m_state.m_bDocOpen) return;
    const PixelRect view = m_state.m_rcView.Load();
    const int half = view.Width() / 2;
    if (point.y < view.top || point.y >= view.bottom) return;
    if (point.x >= view.left && point.x < half)
        OnPrevPage();
    else if (point.x >= half && point.x < view.right)
        OnNextPage();
}

bool CLumenpaneCtrlView::OnMouseWheel(Qt::KeyboardModifiers flags, short delta, PixelPoint) {
    ReadCtrlState(flags);
    if (!m_state.m_bDocOpen || TurnInProgress() || !m_state.m_bZoomed) return ScrollViewWheel();
    // One step whatever the number of notches: forward shows more of the top.
    if (MoveSpreadBy(0, delta > 0 ? -kPanStep : kPanStep, false) == PanOutcome::Refused) return false;
    return ScrollViewWheel();
}

void CLumenpaneCtrlView::OnKeyDown(int virtualKey, int, Qt::KeyboardModifiers flags) {
    // Keys act when they are released; only Ctrl's state is taken here.
    ReadCtrlState(flags, virtualKey, false);
}

void CLumenpaneCtrlView::OnKeyUp(int virtualKey, int, Qt::KeyboardModifiers flags) {
    // Read before anything is ignored, so that a Ctrl let go meanwhile never sticks.
    ReadCtrlState(flags, virtualKey, true);
    if (TurnInProgress() || !m_bInputReady) return;
    if (IsCtrlKey(virtualKey)) return;

    if (virtualKey == VK_ADD || virtualKey == VK_OEM_PLUS) return OnZoomIn();
    if (virtualKey == VK_SUBTRACT || virtualKey == VK_OEM_MINUS) return OnZoomOut();
    if (m_bCtrlDown) return;

    const bool zoomed = m_state.m_bZoomed;
    switch (virtualKey) {
    case VK_RIGHT: zoomed ? void(PanBy(kPanStep, 0)) : OnNextPage(); break;
    case VK_LEFT: zoomed ? void(PanBy(-kPanStep, 0)) : OnPrevPage(); break;
    case VK_UP: zoomed ? void(PanBy(0, -kPanStep)) : OnPrevPage(); break;
    case VK_DOWN: zoomed ? void(PanBy(0, kPanStep)) : OnNextPage(); break;
    case VK_PRIOR: OnPrevPage(); break;
    case VK_NEXT: OnNextPage(); break;
    case VK_HOME: OnFirstPage(); break;
    case VK_END: OnLastPage(); break;
    case VK_RETURN: {
        // A click at the mouse's position. Off the view, where no click comes
        // from, the point lies in no cell of the click zoom, and the zoom could
        // show the blank page before page 1 alone: the centre is clicked instead.
        QPoint at = mapFromGlobal(QCursor::pos());
        if (!rect().contains(at)) {
            const PixelPoint centre = spread::CentreAnchor(m_state.m_rcView.Load());
            at = QPoint(centre.x, centre.y);
        }
        ToggleZoomAt(at.x(), at.y());
        break;
    }
    default: break;
    }
}
