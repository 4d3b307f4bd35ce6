#include "app/QuillfernApp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>


#include "app/AboutDlg.h"
#include "app/FlipErrorSink.h"
#include "app/MainFrame.h"
#include "app/QuillfernDoc.h"
#include "platform/UiText.h"
#include "bookmarks/LeftView.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "resources/Captions.h"
#include "viewer/LumenpaneCtrlView.h"
#include "bookmarks/DjvuText.h"

namespace {

CQuillfernApp* g_theApp = nullptr;

const char kOpenFailedMessage[] = "Failed to open document.";

}  // namespace

CQuillfernApp::CQuillfernApp(int& argc, char** argv) : m_argc(argc), m_argv(argv), m_profile(kAppTitle) {
    g_theApp = this;
}

CQuillfernApp::~CQuillfernApp() {
    platform::InstallFolderMemory(nullptr);
    m_pMainWnd.reset();
    if (g_theApp == this) g_theApp = nullptr;
}

CQuillfernApp* CQuillfernApp::Instance() { return g_theApp; }

int CQuillfernApp::Run() {
    platform::InitLocale();
    QApplication application(m_argc, m_argv);
    LoadLibraryMessages();
    if (!InitInstance()) {
        ExitInstance();
        return 1;
    }
    application.exec();
    return ExitInstance();
}

bool CQuillfernApp::InitInstance() {
    InstallFlipErrorSink();
    m_profile.LoadStdProfileSettings();
    // The file dialogs start where the last of them was used, also after a restart.
    platform::InstallFolderMemory(&m_profile);

    m_pDocument = std::make_unique<CQuillfernDoc>();
    m_pMainWnd = std::make_unique<CMainFrame>(m_pDocument.get());
    if (!m_pMainWnd->IsCreated()) return false;
    if (!ProcessShellCommand()) return false;

    m_pMainWnd->show();
    return true;
}

int CQuillfernApp::ExitInstance() {
    m_pMainWnd.reset();
    m_profile.SaveStdProfileSettings();
    return 0;
}

// Without an argument a new, empty document; with one, that file opened as the data-less document.
bool CQuillfernApp::ProcessShellCommand() {
    for (int i = 1; i < m_argc; ++i) {
        const std::string argument = m_argv[i];
        if (argument.empty() || argument[0] == '-') continue;
        return OpenDocumentFile(argument);
    }
    OnFileNew();
    return true;
}

void CQuillfernApp::InitialUpdateFrame() {
    CMainFrame* frame = m_pMainWnd.get();
    if (CLeftView* tree = frame->GetLeftView()) {
        tree->OnInitialUpdate();
        frame->SetActiveView(tree);
    }
    if (CLumenpaneCtrlView* view = frame->GetPageView()) view->OnInitialUpdate();
}

// The document is never modified, so nothing is asked; the page view keeps its DjVu document.
void CQuillfernApp::OnFileNew() {
    if (!m_pDocument || !m_pMainWnd) return;
    m_pDocument->OnNewDocument();
    InitialUpdateFrame();
}

void CQuillfernApp::OnFileOpen() {
    if (!m_pMainWnd) return;
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Open;
    const auto path = platform::AskFile(request, m_pMainWnd.get());
    if (path) OpenDocumentFile(*path);
}

// The file is only opened for reading: the document reads nothing from it and no DjVu document is opened.
bool CQuillfernApp::OpenDocumentFile(const std::string& path) {
    QFile file(FromUi(path));
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ShowAppMessage(kOpenFailedMessage, kAppTitle, platform::MessageButtons::Ok, m_pMainWnd.get());
        return false;
    }
    const QFileInfo info(file);
    m_pDocument->SetPathName(ToUi(info.absoluteFilePath()));
    m_pDocument->SetTitle(ToUi(info.fileName()));
    m_profile.AddToRecentFileList(ToUi(info.absoluteFilePath()));
    InitialUpdateFrame();
    return true;
}

void CQuillfernApp::OnAppAbout() {
    CAboutDlg aboutDlg(m_pMainWnd.get());
    aboutDlg.exec();
}

void CQuillfernApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->close();
}
