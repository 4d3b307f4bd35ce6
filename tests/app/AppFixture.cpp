#include "AppFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdlib>
#include <unistd.h>
#include <fstream>

#include "app/MainFrame.h"
#include "app/QuillfernApp.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

std::string TestTmpDir(const std::string& sub) {
    const char* root = std::getenv("QF_TEST_TMP");
    const QString path = QDir(QString::fromLocal8Bit(root ? root : "/tmp")).filePath(QString::fromStdString(sub));
    QDir().mkpath(path);
    return path.toStdString();
}

namespace {

// A page with a black bar whose height tells the page from its neighbours.
void WritePage(const std::string& path, int number) {
    const int width = 96, height = 128, rowBytes = width / 8;
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << width << " " << height << "\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes; ++x)
            out.put(static_cast<char>(y >= 8 && y < 8 + 2 * (number % 50) && x >= 2 && x < 10 ? 0xFF : 0x00));
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

std::string MakeTestDocument(int pages) {
    const std::string dir = TestTmpDir("docs");
    const std::string bundle = dir + "/pages-" + std::to_string(pages) + ".djvu";
    if (QFile::exists(QString::fromStdString(bundle))) return bundle;
    // Test processes run side by side: each makes its pages under its own names.
    const std::string work = TestTmpDir("docs/work-" + std::to_string(getpid()));
    std::string list;
    for (int i = 1; i <= pages; ++i) {
        const std::string stem = work + "/p" + std::to_string(pages) + "-" + std::to_string(i);
        WritePage(stem + ".pbm", i);
        if (!Run("cjb2 -dpi 100 '" + stem + ".pbm' '" + stem + ".djvu'")) return std::string();
        list += " '" + stem + ".djvu'";
    }
    const std::string partial = work + "/pages-" + std::to_string(pages) + ".djvu";
    if (!Run("djvm -c '" + partial + "'" + list)) return std::string();
    QFile::rename(QString::fromStdString(partial), QString::fromStdString(bundle));
    return bundle;
}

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
    m_configDir = TestTmpDir(std::string("config/") + test->test_suite_name() + "." + test->name());
    QDir(QString::fromStdString(m_configDir)).removeRecursively();
    setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);

    m_app = std::make_unique<CQuillfernApp>(m_argc, m_argv);
    ASSERT_TRUE(m_app->InitInstance());
    Frame()->resize(1000, 700);
    QApplication::processEvents();
}

void AppFixture::TearDown() {
    if (m_app) {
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
