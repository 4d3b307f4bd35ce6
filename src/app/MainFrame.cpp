#include "app/MainFrame.h"

#include <QComboBox>
#include <QSplitter>
#include <QStatusBar>

#include "app/FlipToolBar.h"
#include "bookmarks/LeftView.h"
#include "pageturn/PageTurn.h"
#include "viewer/LumenpaneCtrlView.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->addWidget(new CLeftView(m_wndSplitter));
    m_wndSplitter->addWidget(new CLumenpaneCtrlView(m_wndSplitter));
    m_wndSplitter->setSizes({205, 100});
    setCentralWidget(m_wndSplitter);

    m_wndToolBar = new CFlipToolBar(this);
    m_wndToolBar->m_nTurnStyle = TURN_STYLE_ROLLING;
    addToolBar(m_wndToolBar);
    m_wndPageCombo = new QComboBox(m_wndToolBar);
    m_wndToolBar->addWidget(m_wndPageCombo);
    m_wndToolBar->m_pView = GetPageView();

    m_wndStatusBar = new QStatusBar(this);
    setStatusBar(m_wndStatusBar);
}

CMainFrame::~CMainFrame() = default;

CLumenpaneCtrlView* CMainFrame::GetPageView() const {
    return m_wndSplitter ? qobject_cast<CLumenpaneCtrlView*>(m_wndSplitter->widget(1)) : nullptr;
}

CLeftView* CMainFrame::GetLeftView() const {
    return m_wndSplitter ? qobject_cast<CLeftView*>(m_wndSplitter->widget(0)) : nullptr;
}
