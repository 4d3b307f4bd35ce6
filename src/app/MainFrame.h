#pragma once
// The program's only top-level window: the splitter with the bookmark tree at
// the left and the page view at the right, the toolbar with the page-number
// box, the status bar, the menus and the routing of every command.

#include <QMainWindow>

class CLeftView;
class CLumenpaneCtrlView;
class CFlipToolBar;
class QComboBox;
class QSplitter;
class QStatusBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLumenpaneCtrlView* GetPageView() const;
    CLeftView* GetLeftView() const;

    QSplitter* m_wndSplitter = nullptr;
    CFlipToolBar* m_wndToolBar = nullptr;
    QComboBox* m_wndPageCombo = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
};
