/*
 * Test support that starts the application once per test with its own profile folder, builds DjVu
 * documents, and polls the event loop until the page view's workers have ended, so that assertions
 * and teardown see a settled view.
 */
#include "AppFixture.h"

#include "support/DjvuFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <map>

#include "app/MainFrame.h"
#include "app/QuillfernApp.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

// Each page count is built once per process and cached by path; a failed build is not cached and
// returns an empty string.
std::string MakeTestDocument(int pages) {
    static std::map<int, std::string> made;
    if (const auto found = made.find(pages); found != made.end()) return found->second;
    static const std::string folder = fixtures::FreshTestFolder("app-docs");
    const std::string path = folder + "/pages-" + std::to_string(pages) + ".djvu";
    fixtures::DjvuDocRecipe document;
    document.pages = pages;
    if (!fixtures::MakeDjvuDocument(path, document)) return std::string();
    return made[pages] = path;
}

// Events are processed while polling, so workers that post to the interface thread can finish. A
// final pass delivers whatever they posted last; false means workers were still registered after
// 20000 ms.
bool WaitForViewIdle(CLumenpaneCtrlView* view) {
    QElapsedTimer timer;
    timer.start();
    while (view->m_threads.CountActive() > 0) {
        if (timer.elapsed() > 20000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    QApplication::processEvents();
    return true;
}

void AppFixture::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_configDir = fixtures::FreshTestFolder(std::string("app-config-") + test->test_suite_name() + "." + test->name());
    // Points the configuration folder at a fresh per-test folder, so the profile, including its
    // recent files, starts empty.
    setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);

    m_app = std::make_unique<CQuillfernApp>(m_argc, m_argv);
    ASSERT_TRUE(m_app->InitInstance());
    Frame()->resize(1000, 700);
    QApplication::processEvents();
}

void AppFixture::TearDown() {
    if (m_app) {
        // Workers are waited for before ExitInstance, so none is still running when the
        // application shuts down.
        if (CLumenpaneCtrlView* view = View()) WaitForViewIdle(view);
        m_app->ExitInstance();
    }
    m_app.reset();
    QApplication::processEvents();
}

CMainFrame* AppFixture::Frame() const { return m_app ? m_app->GetMainWnd() : nullptr; }
CLeftView* AppFixture::Tree() const { return Frame() ? Frame()->GetLeftView() : nullptr; }
CLumenpaneCtrlView* AppFixture::View() const { return Frame() ? Frame()->GetPageView() : nullptr; }

void AppFixture::OpenThroughMenu(const std::string& path) {
    m_dialogs.AnswerFile(path);
    Frame()->CommandAction(ID_FILE_OPEN_DJVU)->trigger();
    WaitForViewIdle(View());
}

void AppFixture::ShowActiveFrame() {
    Frame()->show();
    QApplication::setActiveWindow(Frame());
    QApplication::processEvents();
}
