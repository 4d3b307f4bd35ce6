#pragma once
// The application object: start-up up to the first screen, the framework
// commands that stay reachable (File New, File Open, about, exit), the
// profile, and shutdown.

#include <memory>
#include <string>

#include "app/AppProfile.h"

class CMainFrame;
class CQuillfernDoc;

class CQuillfernApp {
public:
    CQuillfernApp(int& argc, char** argv);
    ~CQuillfernApp();
    CQuillfernApp(const CQuillfernApp&) = delete;
    CQuillfernApp& operator=(const CQuillfernApp&) = delete;

    // The whole program as main runs it: the toolkit, start-up, the message
    // loop, shutdown; the process exit code.
    int Run();
    // Start-up on an existing toolkit application: profile, document, frame,
    // the command line, the shown window. False ends the program.
    bool InitInstance();
    // Closes the frame if it is still there and writes the profile.
    int ExitInstance();

    // Framework commands.
    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();
    void OnAppExit();
    // Opens a file as the data-less document; false after the framework's message.
    bool OpenDocumentFile(const std::string& path);

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    CQuillfernDoc* GetDocument() const { return m_pDocument.get(); }
    CAppProfile& Profile() { return m_profile; }
    const CAppProfile& Profile() const { return m_profile; }

    // The one application object while it exists, else null.
    static CQuillfernApp* Instance();

private:
    bool ProcessShellCommand();
    void InitialUpdateFrame();

    int& m_argc;
    char** m_argv;
    CAppProfile m_profile;
    std::unique_ptr<CQuillfernDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
