#pragma once
// The program's only top-level window: the splitter with the bookmark tree at
// the left and the page view at the right, the toolbar with the page-number
// box, the status bar, the menus and the routing of every command.

#include <QMainWindow>

#include <map>

#include "bookmarks/TreeHost.h"
#include "viewer/ViewHost.h"

class CLeftView;
class CLumenpaneCtrlView;
class CFlipToolBar;
class CQuillfernDoc;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;

class CMainFrame : public QMainWindow, public ViewHost, public TreeHost {
    Q_OBJECT
public:
    static constexpr int kTreePaneWidth = 205;

    explicit CMainFrame(CQuillfernDoc* document = nullptr, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Window creation, run by the constructor: the client area first, then
    // the menus, the toolbar and the status bar. 0, or -1 when the frame
    // cannot be made.
    int OnCreate();
    bool IsCreated() const { return m_nCreateResult == 0; }
    bool OnCreateClient();
    void CreateToolBars();

    CLumenpaneCtrlView* GetPageView() const;
    CLeftView* GetLeftView() const;
    CQuillfernDoc* GetDocument() const { return m_pDocument; }

    // Every command: offered to the page view first, then to the frame's,
    // the panes' and the application's handlers. False when nothing took it.
    bool OnCommand(int id, int notification = 0);
    // The menu and toolbar action of a command, or null.
    QAction* CommandAction(int id) const;

    // The pane that F6 and Shift+F6 switch from: the one that had the focus last.
    QWidget* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(QWidget* pane);

    // The message pane: the prompt being shown, else the idle text.
    QString StatusMessage() const;
    // CAP, NUM and SCRL, in this order.
    QLabel* LockIndicator(int index) const { return m_pLockLabels[index]; }

    // Every cursor request for a window of the frame goes to the page view
    // first; the toolkit then shows the cursor of the window under the mouse.
    bool OnSetCursor(QWidget* window, int hitTest, int message);

    // Handlers of the program's commands.
    void OnFileOpenDjVu();
    void OnClearAllBookmark();
    void OnImportBookmark();
    void OnExportBookmark();
    void OnSaveDjVuWithBookmark();
    void OnViewZoomIn();
    void OnViewFitPage();
    void OnViewZoomOut();
    void OnViewFirstPage();
    void OnViewPrevPage();
    void OnViewNextPage();
    void OnViewLastPage();
    void OnViewShiftRight();
    void OnViewShiftLeft();
    void OnHelpQuickHelp();
    void OnTurnStyleButton();
    // Handlers the framework supplies.
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnNextPane();
    void OnPrevPane();

    // What the page view asks of its host.
    int TurnStyle() const override;
    void FillPageBox(int pageCount) override;
    void SelectPageEntry(int entry) override;
    int SelectedPageEntry() const override;
    void PostPageSelection() override;
    void EnableToolbarButton(int id, bool enabled) override;
    void ResetTurnStyle() override;
    void ShowDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK* records) override;
    int SelectedBookmarkPage() const override;
    void ClearSelectedBookmarkPage() override;
    bool TreeHasKeyboard() const override;
    void SetDocumentTitle(const std::string& location) override;
    void PassSetCursor(QWidget* window, int hitTest, int message) override;
    // What the bookmark tree asks of its host.
    int CurrentLeftPage() const override;
    void GoToBookmarkPage(int page) override;

    QSplitter* m_wndSplitter = nullptr;
    CFlipToolBar* m_wndToolBar = nullptr;
    QComboBox* m_wndPageCombo = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;

protected:
    // None: the toolkit's menu of bars would let the user hide the toolbar for good.
    QMenu* createPopupMenu() override;
    // Mouse moves and entries over the frame's windows are its cursor requests.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (CMainFrame::*)();
    static const std::map<int, Handler>& HandlerTable();

    void BuildMenus();
    void BuildAccelerators();
    bool CreateStatusBar();
    QAction* MakeCommandAction(int id);
    void UpdateTitle();
    void ActivateOtherPane();

    CQuillfernDoc* m_pDocument;
    int m_nCreateResult = -1;
    QWidget* m_pActiveView = nullptr;
    QLabel* m_pIdleLabel = nullptr;
    QLabel* m_pLockLabels[3] = {};
    std::map<int, QAction*> m_actions;
};
