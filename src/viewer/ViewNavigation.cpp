// Page navigation: next, previous, first and last spread, the one-page
// shifts, the page-number box and the jump to a bookmark's page.

#include <QComboBox>
#include <QMetaObject>
#include <QSignalBlocker>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "resources/Captions.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/ViewHost.h"

namespace {

constexpr char kNoDocumentMessage[] = "Please Open Djvu file";
constexpr uint32_t kPagePollMs = 10;

using View = CLumenpaneCtrlView;

bool RefuseWithoutDocument(View& view) {
    if (view.m_state.m_bDocOpen) return false;
    platform::ShowMessage(kNoDocumentMessage, kViewerCaption, platform::MessageButtons::Ok, &view);
    return true;
}

bool DecoderRunning(View& view) { return view.m_threads.IsRunning(&View::DecodePagesThread); }

bool StartDecoder(View& view, int kind) { return view.m_threads.StartThread(&View::DecodePagesThread, &view, kind); }

// Waits until pages a and b are decoded; false when the view is closing.
// A page that no decoder can still produce must not hold the user-interface
// thread, and a move must not show a page blank only because no decoder was
// running: one is started for the spreads around L when the pages are missing.
bool WaitForSpread(View& view, int a, int b) {
    if ((view.IsPagePending(a) || view.IsPagePending(b)) && !DecoderRunning(view)) StartDecoder(view, 0);
    return view.WaitForPages(a, b);
}

// Zoom back to fit: the whole spread inside the page area.
void FitReset(View& view) {
    view.m_state.m_nZoom = 0;
    view.ComputeSpreadLayout();
    view.ApplyFitRule();
    view.UpdateScrollLimits();
    view.TakeKeyboard();
}

// Asks a running pan and display worker to stop; does not wait for them.
void StopWorkers(View& view) {
    if (view.m_threads.IsRunning(&View::PanThread)) view.m_threads.RequestStop(&View::PanThread);
    if (view.m_threads.IsRunning(&View::DisplayThread)) view.m_threads.RequestStop(&View::DisplayThread);
}

bool StartDisplay(View& view, int kind) { return view.StartDisplayWorker(kind); }

void RecordTurn(View& view, int kind, int forward) {
    view.m_turn.m_nTurnKind = kind;
    view.m_turn.m_bForward = forward;
    if (view.m_turn.m_bAnimate == 1) view.m_turn.m_bTurning = 1;
}

// A turn recorded for a display worker that could not start would never end.
bool StartTurnDisplay(View& view, bool recorded) {
    if (StartDisplay(view, 0)) return true;
    if (recorded) view.m_turn.m_bTurning = 0;
    return false;
}

// Selects an entry of the page-number box; a selection made here sends no selection change.
void SelectPageEntry(View& view, int entry) {
    if (view.m_pFrame) view.m_pFrame->SelectPageEntry(entry);
}

int SelectedPageEntry(View& view) { return view.m_pFrame ? view.m_pFrame->SelectedPageEntry() : -1; }

void DisableButton(View& view, int id) {
    if (view.m_pFrame) view.m_pFrame->EnableToolbarButton(id, false);
}

void EnableButton(View& view, int id) {
    if (view.m_pFrame) view.m_pFrame->EnableToolbarButton(id, true);
}

// While it lives, the view's commands run as the page-number box's own
// jump: without a page turn, and leaving the keyboard where it is, so that
// the next digit of a number being typed into the box still reaches the box.
class BoxJump {
public:
    explicit BoxJump(View& view)
        : m_view(view), m_animate(view.m_turn.m_bAnimate), m_keyboardStays(view.m_bKeyboardStays) {
        m_view.m_turn.m_bAnimate = 0;
        m_view.m_bKeyboardStays = true;
    }
    ~BoxJump() {
        m_view.m_bKeyboardStays = m_keyboardStays;
        m_view.m_turn.m_bAnimate = m_animate;
    }
    BoxJump(const BoxJump&) = delete;
    BoxJump& operator=(const BoxJump&) = delete;

private:
    View& m_view;
    const int m_animate;
    const bool m_keyboardStays;
};

// Runs a first- or last-spread command as the page-number box's own jump.
void AsBoxJump(View& view, void (View::*command)()) {
    const BoxJump jump(view);
    (view.*command)();
}

}  // namespace

void CLumenpaneCtrlView::OnNextPage() {
    if (RefuseWithoutDocument(*this)) return;
    if (m_threads.IsRunning(&DisplayThread)) return;
    const int n = m_state.m_nPageCount;
    const int left = m_state.m_nLeftPage;
    if (left >= n) return;
    const bool lastOnRight = left + 1 == n;
    platform::WaitCursor waitCursor;
    const bool waited = lastOnRight ? WaitForSpread(*this, left + 1, left + 1) : WaitForSpread(*this, left + 2, left + 3);
    if (!waited) return;

    m_turn.m_nFrame = -1;
    m_turn.m_nPrevLeftPage = left;
    m_turn.m_nTurnKind = TURN_KIND_NEXT;
    m_turn.m_bForward = 1;
    DisableButton(*this, ID_VIEW_NEXT_PAGE);
    FitReset(*this);
    // The last page moves from the right to the left, beside the blank page.
    m_state.m_nLeftPage = lastOnRight ? left + 1 : left + 2;
    StopWorkers(*this);
    RecordTurn(*this, TURN_KIND_NEXT, 1);
    if (!StartTurnDisplay(*this, true) || !StartDecoder(*this, 0)) return;
    UpdateScrollLimits();
    if (m_state.m_nLeftPage <= n) SelectPageEntry(*this, m_state.m_nLeftPage - 1);
    TakeKeyboard();
}

void CLumenpaneCtrlView::OnPrevPage() {
    if (RefuseWithoutDocument(*this)) return;
    const int left = m_state.m_nLeftPage;
    if (left <= 1) return;
    if (m_threads.IsRunning(&DisplayThread)) return;
    platform::WaitCursor waitCursor;
    if (!WaitForSpread(*this, left - 2, left - 1)) return;

    m_turn.m_nFrame = -1;
    DisableButton(*this, ID_VIEW_PREV_PAGE);
    FitReset(*this);
    m_turn.m_nPrevLeftPage = left;
    m_state.m_nLeftPage = left - 2;
    RecordTurn(*this, TURN_KIND_PREV, 0);
    StopWorkers(*this);
    if (!StartTurnDisplay(*this, true) || !StartDecoder(*this, 0)) return;
    SelectPageEntry(*this, m_state.m_nLeftPage > 0 ? m_state.m_nLeftPage - 1 : 0);
    TakeKeyboard();
}

void CLumenpaneCtrlView::OnFirstPage() {
    if (RefuseWithoutDocument(*this)) return;
    const int left = m_state.m_nLeftPage;
    // Already there: nothing moves, but the box may have lost its entry to a
    // bookmark that leads to no page, and shows the spread again.
    if (left < 2) return SelectPageEntry(*this, 0);
    // First and last chosen while a turn runs are shown without a turn of
    // their own, so that the running turn keeps its frame, direction and pages.
    const bool record = !TurnInProgress();
    if (record) m_turn.m_nFrame = -1;
    DisableButton(*this, ID_VIEW_PREV_PAGE);
    FitReset(*this);
    if (record) m_turn.m_nPrevLeftPage = left;
    m_state.m_nLeftPage = left % 2 ? 1 : 0;
    if (!StartDecoder(*this, 0)) return;
    if (!WaitForSpread(*this, m_state.m_nLeftPage, m_state.m_nLeftPage + 1)) return;

    if (record) RecordTurn(*this, TURN_KIND_FIRST, 0);
    StopWorkers(*this);
    if (!StartTurnDisplay(*this, record) || !StartDecoder(*this, 0)) return;
    SelectPageEntry(*this, 0);
    TakeKeyboard();
}

void CLumenpaneCtrlView::OnLastPage() {
    if (RefuseWithoutDocument(*this)) return;
    const int n = m_state.m_nPageCount;
    const int left = m_state.m_nLeftPage;
    // First and last chosen while a turn runs are shown without a turn of
    // their own, so that the running turn keeps its frame, direction and pages.
    const bool record = !TurnInProgress();
    if (record) m_turn.m_nFrame = -1;
    if (left == n - 1 || left == n) {
        EnableButton(*this, ID_VIEW_NEXT_PAGE);
        return;
    }
    if (record) m_turn.m_nPrevLeftPage = left;
    DisableButton(*this, ID_VIEW_NEXT_PAGE);
    FitReset(*this);
    m_state.m_nLeftPage = AlignPageToSpread(n);
    if (!StartDecoder(*this, 0)) return;
    if (!WaitForSpread(*this, m_state.m_nLeftPage, m_state.m_nLeftPage + 1)) return;

    if (record) RecordTurn(*this, TURN_KIND_LAST, 1);
    StopWorkers(*this);
    if (!StartTurnDisplay(*this, record) || !StartDecoder(*this, 0)) return;
    UpdateScrollLimits();
    SelectPageEntry(*this, n - 1);
    TakeKeyboard();
}

// The spread moves one page forward; no turn, the zoom stays.
void CLumenpaneCtrlView::OnShiftLeft() {
    if (RefuseWithoutDocument(*this)) return;
    const int n = m_state.m_nPageCount;
    if (m_state.m_nLeftPage >= n) return;
    const int left = ++m_state.m_nLeftPage;
    if (!StartDecoder(*this, 0)) return;
    if (!WaitForSpread(*this, left, left + 1)) return;
    StopWorkers(*this);
    if (!StartDisplay(*this, 2)) return;
    UpdateScrollLimits();
    if (left <= n) SelectPageEntry(*this, left - 1);
    TakeKeyboard();
}

// The spread moves one page back; no turn, the zoom stays.
void CLumenpaneCtrlView::OnShiftRight() {
    if (RefuseWithoutDocument(*this)) return;
    if (m_state.m_nLeftPage <= 0) return;
    const int left = --m_state.m_nLeftPage;
    if (!StartDecoder(*this, 0)) return;
    if (!WaitForSpread(*this, left, left + 1)) return;
    StopWorkers(*this);
    if (!StartDisplay(*this, 2)) return;
    UpdateScrollLimits();
    SelectPageEntry(*this, left > 0 ? left - 1 : 0);
    TakeKeyboard();
}

void CLumenpaneCtrlView::TakeKeyboard() {
    if (m_bKeyboardStays || (m_pFrame && m_pFrame->TreeHasKeyboard())) return;
    setFocus(Qt::OtherFocusReason);
}

// The page, clamped to 0 .. n, with the parity of L; -1 for page 0 while L is odd.
int CLumenpaneCtrlView::AlignPageToSpread(int page) {
    const int n = m_state.m_nPageCount;
    page = page < 0 ? 0 : page > n ? n : page;
    return (page % 2) != (m_state.m_nLeftPage % 2) ? page - 1 : page;
}

// Only the page-number box's selection change is taken here; every other
// command goes on to the frame's routing.
bool CLumenpaneCtrlView::OnCommand(int id, int notification) {
    if (id != IDC_PAGE_COMBO || notification != kComboSelectionChanged) return true;
    if (!m_state.m_bDocOpen) return true;

    if (DecoderRunning(*this)) {
        platform::WaitCursor waitCursor;
        m_state.m_nSavedCursorState = m_state.m_nCursorState;
        m_state.m_nCursorState = 0;
        bool closing = false;
        const PagesAwaited awaited(m_rendering);
        while (DecoderRunning(*this) && !(closing = m_bClosing != 0)) platform::SleepMs(kPagePollMs);
        m_state.m_nCursorState = m_state.m_nSavedCursorState;
        if (closing) return false;
    }

    const int n = m_state.m_nPageCount;
    const int page = AlignPageToSpread(SelectedPageEntry(*this) + 1);
    if (page <= 1) {
        AsBoxJump(*this, &CLumenpaneCtrlView::OnFirstPage);
        return true;
    }
    if (page + 1 >= n) {
        AsBoxJump(*this, &CLumenpaneCtrlView::OnLastPage);
        return true;
    }
    SelectPageEntry(*this, page - 1);
    m_state.m_nLeftPage = page;
    if (!StartDecoder(*this, 2)) return false;
    if (!WaitForSpread(*this, page, page + 1)) return false;
    StopWorkers(*this);
    if (!StartDisplay(*this, 2)) return false;
    UpdateScrollLimits();
    return true;
}

// Selects the page in the page-number box and posts the box's selection
// change, which comes back through the frame's routing from the message loop.
int CLumenpaneCtrlView::GoToPageFromTree(int page) {
    static bool inProgress = false;
    if (RefuseWithoutDocument(*this)) return 0;
    if (inProgress || m_threads.IsRunning(&DisplayThread)) return 0;
    if (!m_pFrame) return 0;
    inProgress = true;
    SelectPageEntry(*this, page - 1);
    m_pFrame->PostPageSelection();
    inProgress = false;
    return 1;
}
