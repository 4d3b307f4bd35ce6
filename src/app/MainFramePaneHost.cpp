// The frame as the host of both panes: the only place that knows the page
// view, the bookmark tree, the toolbar and the page-number box together.

#include <QComboBox>
#include <QStringList>
#include <QMetaObject>
#include <QSignalBlocker>

#include <algorithm>

#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "app/QuillfernDoc.h"
#include "bookmarks/LeftView.h"
#include "pageturn/PageTurn.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

int CMainFrame::TurnStyle() const { return m_wndToolBar ? m_wndToolBar->m_nTurnStyle.load() : TURN_STYLE_ROLLING; }

void CMainFrame::FillPageBox(int pageCount) {
    if (!m_wndPageCombo) return;
    // Filling the box is not a choice of the user.
    const QSignalBlocker blocker(m_wndPageCombo);
    m_wndPageCombo->clear();
    // In one step: the box takes its entries at once, not one by one.
    QStringList entries;
    entries.reserve(std::max(pageCount, 0));
    for (int i = 1; i <= pageCount; ++i) entries.append(QString::number(i));
    m_wndPageCombo->addItems(entries);
    m_wndPageCombo->setCurrentIndex(pageCount > 0 ? 0 : -1);
}

void CMainFrame::SelectPageEntry(int entry) {
    if (!m_wndPageCombo) return;
    const QSignalBlocker blocker(m_wndPageCombo);
    m_wndPageCombo->setCurrentIndex(entry >= 0 && entry < m_wndPageCombo->count() ? entry : -1);
}

int CMainFrame::SelectedPageEntry() const { return m_wndPageCombo ? m_wndPageCombo->currentIndex() : -1; }

void CMainFrame::PostPageSelection() {
    QMetaObject::invokeMethod(
        this, [this] { OnCommand(IDC_PAGE_COMBO, kComboSelectionChanged); }, Qt::QueuedConnection);
}

void CMainFrame::EnableToolbarButton(int id, bool enabled) {
    if (m_wndToolBar) m_wndToolBar->EnableButton(id, enabled);
}

void CMainFrame::ResetTurnStyle() {
    if (!m_wndToolBar) return;
    m_wndToolBar->m_nTurnStyle = TURN_STYLE_ROLLING;
    m_wndToolBar->CheckButton(ID_TURN_STYLE, false);
}

void CMainFrame::ShowDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK* records) {
    if (CLeftView* tree = GetLeftView()) tree->LoadDocumentBookmarks(pageCount, noOutline, count, records);
}

int CMainFrame::SelectedBookmarkPage() const {
    const CLeftView* tree = GetLeftView();
    return tree ? tree->m_nSelectedPage : -1;
}

void CMainFrame::ClearSelectedBookmarkPage() {
    if (CLeftView* tree = GetLeftView()) tree->m_nSelectedPage = -1;
}

// The window's focus child, which it keeps also while another window is active.
bool CMainFrame::TreeHasKeyboard() const {
    const CLeftView* tree = GetLeftView();
    const QWidget* focus = focusWidget();
    return tree && focus && (focus == tree || tree->isAncestorOf(focus));
}

void CMainFrame::SetDocumentTitle(const std::string& location) {
    if (m_pDocument) m_pDocument->SetTitle(location);
}

int CMainFrame::CurrentLeftPage() const {
    const CLumenpaneCtrlView* view = GetPageView();
    return view ? view->m_state.m_nLeftPage.load() : 0;
}

void CMainFrame::GoToBookmarkPage(int page) {
    CLumenpaneCtrlView* view = GetPageView();
    if (!view) return;
    view->GoToPageFromTree(page);
    view->update();
}
