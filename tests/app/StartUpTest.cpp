// Start-up and shutdown around the first screen: the page-curl generator's
// held message, the command line, and the profile.

#include <QApplication>
#include <QFile>
#include <QSettings>

#include <cstdlib>

#include "AppFixture.h"
#include "support/DjvuFixtures.h"
#include "app/AppProfile.h"
#include "app/MainFrame.h"
#include "app/QuillfernApp.h"
#include "pageturn/FlipMessages.h"

namespace {

// Each test gets a config folder named after the test, and setenv with overwrite 1 points
// XDG_CONFIG_HOME at it, so profiles written by different tests land in different folders.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_configDir = fixtures::FreshTestFolder(std::string("app-config-StartUp.") + test->name());
        setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);
    }

    // The path the tests expect the profile at; one test checks that CAppProfile reports the same
    // path.
    QString ProfilePath() const {
        return QString::fromStdString(m_configDir + "/Local AppWizard-Generated Applications/Quillfern.ini");
    }

    // Records the messages the application shows, so the tests can read their count, text and
    // caption.
    platform::ScriptedDialogs m_dialogs;
    std::string m_configDir;
};

}  // namespace

// Clearing the sink and taking any held messages first leaves only the error raised here held;
// InitInstance must then show it exactly once, with caption "error".
TEST_F(StartUp, ThePageCurlFailureHeldFromBeforeTheApplicationIsShownOnce) {
    SetFlipMessageSink(nullptr);
    TakeHeldFlipMessages();
    ShowFlipError("fail to initialize CMakeFlipFrames");

    int argc = 1;
    char* argv[] = {const_cast<char*>("quillfern"), nullptr};
    CQuillfernApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    const auto messages = m_dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "fail to initialize CMakeFlipFrames");
    EXPECT_EQ(messages[0].caption, "error");
    app.ExitInstance();
}

// A path that does not exist on the command line makes InitInstance return false after exactly one
// message.
TEST_F(StartUp, AFileOnTheCommandLineThatCannotBeOpenedEndsTheProgramAfterAMessage) {
    int argc = 2;
    char* argv[] = {const_cast<char*>("quillfern"), const_cast<char*>("/no/such/file.txt"), nullptr};
    CQuillfernApp app(argc, argv);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(m_dialogs.Messages().size(), 1u);
    app.ExitInstance();
}

TEST_F(StartUp, TheProfileKeepsFourRecentFilesAndThePreviewPageCount) {
    {
        // The QSettings lives only in this block, so its values reach the file before CAppProfile
        // reads it.
        QSettings seed(ProfilePath(), QSettings::IniFormat);
        seed.setValue("Settings/PreviewPages", 2);
        seed.setValue("Recent File List/File1", "/old/one.txt");
    }
    CAppProfile profile("Quillfern");
    EXPECT_EQ(profile.FilePath(), ProfilePath());
    profile.LoadStdProfileSettings();
    EXPECT_EQ(profile.PreviewPages(), 2);
    EXPECT_EQ(profile.RecentFiles(), std::vector<std::string>{"/old/one.txt"});

    // Trace: /a, /b, /c and /d each go to the front, and /d pushes /old/one.txt off the four
    // places; the second /b moves to the front without a duplicate, leaving /b, /d, /c, /a.
    for (const char* path : {"/a", "/b", "/c", "/d", "/b"}) profile.AddToRecentFileList(path);
    EXPECT_EQ(profile.RecentFiles(), (std::vector<std::string>{"/b", "/d", "/c", "/a"}));
    profile.SaveStdProfileSettings();

    QSettings written(ProfilePath(), QSettings::IniFormat);
    written.beginGroup("Recent File List");
    EXPECT_EQ(written.childKeys(), (QStringList{"File1", "File2", "File3", "File4"}));
    EXPECT_EQ(written.value("File1").toString().toStdString(), "/b");
    EXPECT_EQ(written.value("File4").toString().toStdString(), "/a");
    written.endGroup();
    EXPECT_EQ(written.value("Settings/PreviewPages").toInt(), 2);
}

// An empty file given on the command line opens and names the window; after ExitInstance the
// profile holds it as the first recent file and has no PreviewPages key.
TEST_F(StartUp, ShutdownWritesTheRecentFileListButNoPreviewPageCountOfZero) {
    const std::string file = fixtures::FreshTestFolder("app-files") + "/recent.txt";
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();

    int argc = 2;
    char* argv[] = {const_cast<char*>("quillfern"), const_cast<char*>(file.c_str()), nullptr};
    CQuillfernApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.GetMainWnd()->windowTitle().toStdString(), "recent.txt - Quillfern");
    app.ExitInstance();

    QSettings written(ProfilePath(), QSettings::IniFormat);
    EXPECT_EQ(written.value("Recent File List/File1").toString().toStdString(), file);
    EXPECT_FALSE(written.contains("Settings/PreviewPages"));
}
