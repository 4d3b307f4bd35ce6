// Zoom in and out by steps, back to fit, and the click zoom.

#include "platform/Dialogs.h"
#include "resources/Captions.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"

namespace {

// Packs the spread width, page height and scroll that SaveView recorded into the struct the spread
// scroll helpers take, so they can place the new scroll relative to the view as it was before the
// change.
spread::SavedView SavedOf(const CViewerState& state) {
    return spread::SavedView{state.m_nSavedSpreadWidth, state.m_nSavedPageHeight, state.m_nSavedScrollX,
                             state.m_nSavedScrollY};
}

}  // namespace

void CLumenpaneCtrlView::ShowNoDocumentMessage() {
    // OnZoomIn, OnZoomOut and OnFitPage return through this when no document is open; ToggleZoomAt
    // returns silently instead.
    platform::ShowMessage("Please Open Djvu file", kViewerCaption, platform::MessageButtons::Ok, this);
}

// Must run before a zoom or fit changes the display size, because the new scroll is derived from
// these old values. The spread is two pages side by side, so a display width of 400 saves a spread
// width of 800.
void CLumenpaneCtrlView::SaveView() {
    m_state.m_nSavedSpreadWidth = 2 * m_state.m_nDisplayWidth;
    m_state.m_nSavedPageHeight = m_state.m_nDisplayHeight;
    m_state.m_nSavedScrollX = m_state.m_nScrollX;
    m_state.m_nSavedScrollY = m_state.m_nScrollY;
}

// Asks running pan and display workers to stop without waiting for them, then starts a display
// worker with 2. Input stays blocked until a worker sets m_bInputReady again.
bool CLumenpaneCtrlView::StartDisplayAfterZoom() {
    if (m_threads.IsRunning(&PanThread)) m_threads.RequestStop(&PanThread);
    if (m_threads.IsRunning(&DisplayThread)) m_threads.RequestStop(&DisplayThread);
    m_bInputReady = 0;
    if (!StartDisplayWorker(2)) {
        // No worker will set it again.
        m_bInputReady = 1;
        return false;
    }
    // Reached only when the worker started; a false return makes every caller skip its cursor
    // change.
    TakeKeyboard();
    return true;
}

void CLumenpaneCtrlView::OnZoomIn() {
    if (!m_state.m_bDocOpen) return ShowNoDocumentMessage();
    // Until the next cursor request, also when the zoom is refused.
    setCursor(Qt::WaitCursor);
    if (m_threads.IsRunning(&DisplayThread) || m_threads.IsRunning(&PanThread)) return;
    SaveView();
    // A zoom of 0 is fit mode, so the step starts from the level that spread::EffectiveZoom
    // derives from m_nDisplayWidth and m_nPageWidth100.
    const int z = m_state.m_nZoom ? m_state.m_nZoom : spread::EffectiveZoom(m_state.m_nDisplayWidth,
                                                                           m_state.m_nPageWidth100);
    const spread::ZoomStep step = spread::ZoomInStep(z);
    if (!step.changes) {
        // At the cap the view stays as it is; only zooming out is left.
        m_state.m_nCursorState = 3;
        SendSetCursor();
        return;
    }
    // Cursor state 3 is sent only when the display worker was started.
    if (ApplyZoomStep(step.level, true)) {
        m_state.m_nCursorState = 3;
        SendSetCursor();
    }
}

void CLumenpaneCtrlView::OnZoomOut() {
    if (!m_state.m_bDocOpen) return ShowNoDocumentMessage();
    // Unlike OnZoomIn, this sets no wait cursor and sends no cursor state, and the result of
    // ApplyZoomStep is not used.
    if (m_threads.IsRunning(&DisplayThread) || m_threads.IsRunning(&PanThread)) return;
    SaveView();
    const int z = m_state.m_nZoom ? m_state.m_nZoom : spread::EffectiveZoom(m_state.m_nDisplayWidth,
                                                                           m_state.m_nPageWidth100);
    const spread::ZoomStep step = spread::ZoomOutStep(z);
    // At the floor the view stays as it is.
    if (!step.changes) return;
    ApplyZoomStep(step.level, false);
}

// The order matters. The new level is stored before ApplyZoomRule so the display sizes follow it,
// and the scroll is computed only after that, from the saved view, m_ptAnchor, the new display
// size and the view rectangle. Input is blocked from the start; StartDisplayAfterZoom unblocks it
// again if no worker starts.
bool CLumenpaneCtrlView::ApplyZoomStep(int level, bool zoomingIn) {
    m_bInputReady = 0;
    ComputeSpreadLayout();
    m_state.m_nZoom = level;
    ApplyZoomRule();
    const int vw = m_state.m_rcView.Width();
    const int vh = m_state.m_rcView.Height();
    const PixelPoint scroll =
        zoomingIn ? spread::ScrollZoomingIn(SavedOf(m_state), m_ptAnchor, m_state.m_nDisplayWidth,
                                            m_state.m_nDisplayHeight, vw, vh)
                  : spread::ScrollKeepingAnchor(SavedOf(m_state), m_ptAnchor, m_state.m_nDisplayWidth,
                                                m_state.m_nDisplayHeight, vw, vh);
    m_state.m_nScrollX = scroll.x;
    m_state.m_nScrollY = scroll.y;
    // The scroll limits are updated after the new scroll is set, so they match the new display
    // size.
    UpdateScrollLimits();
    return StartDisplayAfterZoom();
}

// Returns to fit mode with the anchor at the origin. It starts no worker, so callers follow it
// with StartDisplayAfterZoom. ApplyFitRule runs before ComputeSpreadLayout here, the reverse of
// ApplyZoomStep.
void CLumenpaneCtrlView::FitNow() {
    SaveView();
    m_state.m_nZoom = 0;
    ApplyFitRule();
    m_ptAnchor = PixelPoint{};
    ComputeSpreadLayout();
    const PixelPoint scroll =
        spread::ScrollKeepingAnchor(SavedOf(m_state), m_ptAnchor, m_state.m_nDisplayWidth, m_state.m_nDisplayHeight,
                                    m_state.m_rcView.Width(), m_state.m_rcView.Height());
    m_state.m_nScrollX = scroll.x;
    m_state.m_nScrollY = scroll.y;
    UpdateScrollLimits();
}

void CLumenpaneCtrlView::OnFitPage() {
    if (!m_state.m_bDocOpen) return ShowNoDocumentMessage();
    if (m_state.m_nZoom == 0) return;
    // The anchor is the centre of the client area; for 0..1000 by 0..700 it is (500, 350). It is
    // set before the worker check, so it remains even when the fit is refused.
    m_ptAnchor = PixelPoint{(m_rcClient.left + m_rcClient.right) / 2, (m_rcClient.top + m_rcClient.bottom) / 2};
    // Only a running display worker refuses the fit; StartDisplayAfterZoom stops a running pan
    // worker.
    if (m_threads.IsRunning(&DisplayThread)) return;
    FitNow();
    if (StartDisplayAfterZoom()) {
        m_state.m_nCursorState = 2;
        SendSetCursor();
    }
}

// A click either returns a zoomed view to fit, as OnFitPage does, or zooms a fitted view to a size
// chosen by spread::ClickZoomSize from the view width and the page size at 100.
void CLumenpaneCtrlView::ToggleZoomAt(int x, int y) {
    m_ptAnchor = PixelPoint{x, y};
    // The click position is kept as the anchor even when this returns early.
    if (m_threads.IsRunning(&DisplayThread) || !m_state.m_bDocOpen) return;
    if (m_state.m_nZoom != 0) {
        FitNow();
        if (StartDisplayAfterZoom()) {
            m_state.m_nCursorState = 2;
            SendSetCursor();
        }
        return;
    }
    SaveView();
    ComputeSpreadLayout();
    const PixelRect view = m_state.m_rcView.Load();
    const spread::ClickZoom zoom =
        spread::ClickZoomSize(view.Width(), m_state.m_nPageWidth100, m_state.m_nPageHeight100);
    // The page size is stored directly, not through ApplyZoomRule, and the scroll below is
    // computed from that same zoom.page size.
    StoreDisplaySize(zoom.page);
    m_state.m_nZoom = zoom.zoom;
    m_ptAnchor = spread::ClickZoomAnchor(m_ptAnchor, view);
    const PixelPoint scroll = spread::ScrollZoomingIn(SavedOf(m_state), m_ptAnchor, zoom.page.width,
                                                      zoom.page.height, view.Width(), view.Height());
    m_state.m_nScrollX = scroll.x;
    m_state.m_nScrollY = scroll.y;
    UpdateScrollLimits();
    if (StartDisplayAfterZoom()) {
        m_state.m_nCursorState = 3;
        SendSetCursor();
    }
}
