#include "app/MainFrame.h"

#include <QApplication>
#include <QSplitter>
#include <QStatusBar>

#include "app/ActivationAfterDialogs.h"
#include "app/FlipToolBar.h"
#include "app/QuillfernDoc.h"
#include "platform/UiText.h"
#include "bookmarks/LeftView.h"
#include "pageturn/PageTurn.h"
#include "resources/Artwork.h"
#include "resources/Captions.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

bool IsInside(QWidget* widget, QWidget* pane) { return widget && pane && (widget == pane || pane->isAncestorOf(widget)); }

}  // namespace

CMainFrame::CMainFrame(CQuillfernDoc* document, QWidget* parent) : QMainWindow(parent), m_pDocument(document) {
    m_wndToolBar = new CFlipToolBar(this);
    m_wndToolBar->m_nTurnStyle = TURN_STYLE_ROLLING;
    setWindowIcon(LoadIconResource(IDR_MAINFRAME));
    resize(1000, 700);
    if (m_pDocument) connect(m_pDocument, &CQuillfernDoc::TitleChanged, this, &CMainFrame::UpdateTitle);
    UpdateTitle();
    m_nCreateResult = OnCreate();
}

// The panes go with the frame's widgets, after this destructor: focus changes
// while they are destroyed must no longer reach the frame.
CMainFrame::~CMainFrame() {
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    // The view's workers read the frame (the page-turn style) until they have
    // left: they end while the frame is still whole.
    if (CLumenpaneCtrlView* view = GetPageView()) view->OnDestroy();
}

int CMainFrame::OnCreate() {
    if (!OnCreateClient()) return -1;
    BuildMenus();
    BuildAccelerators();
    CreateToolBars();
    m_wndToolBar->show();
    if (!CreateStatusBar()) return -1;
    qApp->installEventFilter(this);
    new ActivationAfterDialogs(this);
    return 0;
}

// One row of two panes: the tree 205 pixels wide, the page view taking the rest.
bool CMainFrame::OnCreateClient() {
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName(QStringLiteral("splitter"));
    m_wndSplitter->setChildrenCollapsible(false);

    auto* tree = new CLeftView(m_wndSplitter);
    tree->m_pDocument = m_pDocument;
    tree->m_pHost = this;
    m_wndSplitter->addWidget(tree);

    auto* view = new CLumenpaneCtrlView(m_wndSplitter);
    view->m_pFrame = this;
    m_wndSplitter->addWidget(view);
    if (view->OnCreate() != 0) return false;
    // The page view reads its keys itself, so it takes the focus from clicks and F6.
    if (view->focusPolicy() == Qt::NoFocus) view->setFocusPolicy(Qt::StrongFocus);

    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({kTreePaneWidth, qMax(100, width() - kTreePaneWidth)});
    setCentralWidget(m_wndSplitter);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (IsInside(now, GetLeftView())) m_pActiveView = GetLeftView();
        else if (IsInside(now, GetPageView())) m_pActiveView = GetPageView();
    });
    return true;
}

QMenu* CMainFrame::createPopupMenu() { return nullptr; }

CLumenpaneCtrlView* CMainFrame::GetPageView() const {
    return m_wndSplitter ? qobject_cast<CLumenpaneCtrlView*>(m_wndSplitter->widget(1)) : nullptr;
}

CLeftView* CMainFrame::GetLeftView() const {
    return m_wndSplitter ? qobject_cast<CLeftView*>(m_wndSplitter->widget(0)) : nullptr;
}

void CMainFrame::SetActiveView(QWidget* pane) {
    m_pActiveView = pane;
    if (pane) pane->setFocus(Qt::OtherFocusReason);
}

// The document's title followed by the program's.
void CMainFrame::UpdateTitle() {
    const std::string title = m_pDocument ? m_pDocument->GetTitle() : std::string();
    setWindowTitle(title.empty() ? FromUi(kAppTitle) : FromUi(title + " - " + kAppTitle));
}
