// The toolbar with its pictures, the page-number box in its gap and the style button.

#include <QComboBox>

#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "app/PageComboBox.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarTable.h"
#include "viewer/LumenpaneCtrlView.h"

void CMainFrame::CreateToolBars() {
    m_wndToolBar->setObjectName(QStringLiteral("toolbar"));
    m_wndToolBar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    // A fixed band at the top: no grip, no floating, no other edge.
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    // A drop-down list without an edit field; empty until a document is opened.
    m_wndPageCombo = new CPageComboBox(m_wndToolBar, kPageComboListBottom);
    m_wndPageCombo->setObjectName(QStringLiteral("IDC_PAGE_COMBO"));
    m_wndPageCombo->setEditable(false);
    m_wndPageCombo->setFixedWidth(kPageComboGapWidth);
    m_wndPageCombo->setFocusPolicy(Qt::StrongFocus);
    // As many entries as reach the list's bottom edge; the box cuts the list there.
    m_wndPageCombo->setMaxVisibleItems(kPageComboListBottom);
    // Only the user's choice is a selection change; the program's own selections send none.
    connect(m_wndPageCombo, &QComboBox::activated, this,
            [this](int) { OnCommand(IDC_PAGE_COMBO, kComboSelectionChanged); });

    m_wndToolBar->LoadToolBar(m_actions, m_wndPageCombo);
    m_wndToolBar->SetImageLists(kToolbarImageSize, IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_HOT, IDB_TOOLBAR_DISABLED);
    setFocus(Qt::OtherFocusReason);

    CLumenpaneCtrlView* view = GetPageView();
    m_wndToolBar->CheckButton(ID_TURN_STYLE, view && view->m_turn.m_bAnimate != 1);
    m_wndToolBar->m_pView = view;
}
