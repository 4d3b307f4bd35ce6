#pragma once
// The application object: start-up up to the first screen, and shutdown.

class CQuillfernApp {
public:
    CQuillfernApp(int& argc, char** argv);
    ~CQuillfernApp();
    // Runs the message loop until the main window closes; the process exit code.
    int Run();

private:
    int& m_argc;
    char** m_argv;
};
