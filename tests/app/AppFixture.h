#pragma once
// Starts the application as main does, on the test binary's application
// object, with scripted dialogs and a profile in the build's scratch folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/QuillfernApp.h"
#include "platform/ScriptedDialogs.h"

class CMainFrame;
class CLeftView;
class CLumenpaneCtrlView;
class CQuillfernApp;

// A bundled DjVu document of that many pages, made once per test process.
std::string MakeTestDocument(int pages);

// Runs the event loop until no worker of the view is registered (or 20 s).
bool WaitForViewIdle(CLumenpaneCtrlView* view);

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the document through the menu command and its (scripted) dialog.
    void OpenThroughMenu(const std::string& path);

    // Shows the frame as the active window, as a user would see it.
    void ShowActiveFrame();

    CMainFrame* Frame() const;
    CLeftView* Tree() const;
    CLumenpaneCtrlView* View() const;

    platform::ScriptedDialogs m_dialogs;
    std::string m_configDir;
    std::unique_ptr<CQuillfernApp> m_app;
    int m_argc = 1;
    char* m_argv[2] = {const_cast<char*>("quillfern"), nullptr};
};
