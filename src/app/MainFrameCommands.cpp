// Routing of the commands and the frame's handlers.

#include <QAction>
#include <QStatusBar>

#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "app/QuickHelpDlg.h"
#include "app/QuillfernApp.h"
#include "bookmarks/LeftView.h"
#include "platform/Dialogs.h"
#include "resources/Captions.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "viewer/LumenpaneCtrlView.h"

// Built once, on the first call; ids found here are handled by the frame itself.
const std::map<int, CMainFrame::Handler>& CMainFrame::HandlerTable() {
    static const std::map<int, Handler> table = {
        {ID_FILE_OPEN_DJVU, &CMainFrame::OnFileOpenDjVu},
        {ID_FILE_CLEAR_BOOKMARK, &CMainFrame::OnClearAllBookmark},
        {ID_FILE_IMPORT_BOOKMARK, &CMainFrame::OnImportBookmark},
        {ID_FILE_EXPORT_BOOKMARK, &CMainFrame::OnExportBookmark},
        {ID_FILE_SAVE_WITH_BOOKMARKS, &CMainFrame::OnSaveDjVuWithBookmark},
        {ID_VIEW_ZOOM_IN, &CMainFrame::OnViewZoomIn},
        {ID_VIEW_FIT_PAGE, &CMainFrame::OnViewFitPage},
        {ID_VIEW_ZOOM_OUT, &CMainFrame::OnViewZoomOut},
        {ID_VIEW_FIRST_PAGE, &CMainFrame::OnViewFirstPage},
        {ID_VIEW_PREV_PAGE, &CMainFrame::OnViewPrevPage},
        {ID_VIEW_NEXT_PAGE, &CMainFrame::OnViewNextPage},
        {ID_VIEW_LAST_PAGE, &CMainFrame::OnViewLastPage},
        {ID_VIEW_SHIFT_RIGHT, &CMainFrame::OnViewShiftRight},
        {ID_VIEW_SHIFT_LEFT, &CMainFrame::OnViewShiftLeft},
        {ID_HELP_QUICK, &CMainFrame::OnHelpQuickHelp},
        {ID_TURN_STYLE, &CMainFrame::OnTurnStyleButton},
        {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar},
        {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar},
        {ID_NEXT_PANE, &CMainFrame::OnNextPane},
        {ID_PREV_PANE, &CMainFrame::OnPrevPane},
    };
    return table;
}

// The page view sees every command first, so that the page-number box's
// selection reaches it; then the frame, and last the application.
bool CMainFrame::OnCommand(int id, int notification) {
    // The view's own result is ignored: a command it acts on still goes on to the frame's
    // handlers.
    if (CLumenpaneCtrlView* view = GetPageView()) view->OnCommand(id, notification);
    // The page-number box's selection needs no handler beyond the view's.
    if (id == IDC_PAGE_COMBO) return true;

    const auto& handlers = HandlerTable();
    if (const auto found = handlers.find(id); found != handlers.end()) {
        (this->*found->second)();
        return true;
    }
    // Style menu ids have no table entry and go to the toolbar, which changes the style only for
    // the ids it accepts; ID_TURN_STYLE itself is found in the table first.
    if (id >= ID_TURN_SMOOTH && id <= ID_TURN_LAST) {
        m_wndToolBar->OnTurnStyle(id);
        return true;
    }
    // Without an application object these commands report that nothing took them.
    CQuillfernApp* app = CQuillfernApp::Instance();
    switch (id) {
    case ID_APP_EXIT:
        close();
        return true;
    case ID_APP_ABOUT:
        if (app) app->OnAppAbout();
        return app != nullptr;
    case ID_FILE_NEW:
        if (app) app->OnFileNew();
        return app != nullptr;
    case ID_FILE_OPEN:
        if (app) app->OnFileOpen();
        return app != nullptr;
    default:
        return false;
    }
}

// This and the other one-line handlers need the panes that OnCreateClient made; GetPageView and
// GetLeftView are null before that.
void CMainFrame::OnFileOpenDjVu() { GetPageView()->OpenWithDialog(); }

void CMainFrame::OnClearAllBookmark() {
    // The tree is cleared only on Yes.
    if (platform::ShowMessage(kClearAllQuestion, kAppTitle, platform::MessageButtons::YesNo, this) ==
        platform::MessageAnswer::Yes)
        GetLeftView()->ClearBookmarkTree();
}

void CMainFrame::OnImportBookmark() { GetLeftView()->ImportBookmarkFile(); }

void CMainFrame::OnExportBookmark() { GetLeftView()->ExportBookmarkFile(); }

// Without a document ever opened the user first picks one. Opening it would
// put its own outline in the tree; the bookmarks to save are those the user
// built or imported, so the tree is kept through the open.
void CMainFrame::OnSaveDjVuWithBookmark() {
    CLumenpaneCtrlView* view = GetPageView();
    CLeftView* tree = GetLeftView();
    if (view->m_strDocPath.empty()) {
        platform::FileRequest request;
        request.kind = platform::FileRequest::Kind::Open;
        // The dialog lists only .djvu files.
        request.filterName = u8"djvu 파일";
        request.pattern = "*.djvu";
        request.initialPath = "*.djvu";
        // A cancelled dialog ends the command without saving.
        const auto path = platform::AskFile(request, this);
        if (!path) return;
        int failed = 0;
        // The open runs inside KeepBookmarksDuring; failed receives its result, where nonzero
        // means the open failed.
        tree->KeepBookmarksDuring([&] { failed = view->OpenLocalFile(*path); });
        // Nothing is saved after a failed open.
        if (failed != 0) return;
    }
    // The path is read only now, after any open above.
    tree->SaveDjVuWithBookmark(view->m_strDocPath);
}

void CMainFrame::OnViewZoomIn() { GetPageView()->OnZoomIn(); }
void CMainFrame::OnViewFitPage() { GetPageView()->OnFitPage(); }
void CMainFrame::OnViewZoomOut() { GetPageView()->OnZoomOut(); }
void CMainFrame::OnViewFirstPage() { GetPageView()->OnFirstPage(); }
void CMainFrame::OnViewPrevPage() { GetPageView()->OnPrevPage(); }
void CMainFrame::OnViewNextPage() { GetPageView()->OnNextPage(); }
void CMainFrame::OnViewLastPage() { GetPageView()->OnLastPage(); }
void CMainFrame::OnViewShiftRight() { GetPageView()->OnShiftRight(); }
void CMainFrame::OnViewShiftLeft() { GetPageView()->OnShiftLeft(); }

void CMainFrame::OnHelpQuickHelp() {
    const CQuillfernApp* app = CQuillfernApp::Instance();
    // With no application object the dialog gets an empty address.
    CQuickHelpDlg dialog(nullptr, app ? app->Profile().HelpPageAddress() : std::string());
    // Modal: returns once the dialog closes.
    dialog.exec();
}

// Exists so that the style button stays enabled; a click opens the style menu instead.
void CMainFrame::OnTurnStyleButton() {}

void CMainFrame::OnViewToolbar() {
    // Toggles the bar, then sets the menu check from the bar's new state rather than flipping it.
    m_wndToolBar->setHidden(!m_wndToolBar->isHidden());
    // The item was made checkable in BuildMenus; the null check covers a command missing from the
    // table.
    if (QAction* item = CommandAction(ID_VIEW_TOOLBAR)) item->setChecked(!m_wndToolBar->isHidden());
}

void CMainFrame::OnViewStatusBar() {
    m_wndStatusBar->setHidden(!m_wndStatusBar->isHidden());
    if (QAction* item = CommandAction(ID_VIEW_STATUS_BAR)) item->setChecked(!m_wndStatusBar->isHidden());
}

void CMainFrame::OnNextPane() { ActivateOtherPane(); }
void CMainFrame::OnPrevPane() { ActivateOtherPane(); }

// With two panes the next and the previous pane are the same: the other one.
void CMainFrame::ActivateOtherPane() {
    QWidget* tree = GetLeftView();
    QWidget* view = GetPageView();
    // The tree when the view was active, else the view, also when no pane has had the focus yet;
    // F6 and Shift+F6 both end here.
    SetActiveView(m_pActiveView == view ? tree : view);
}
