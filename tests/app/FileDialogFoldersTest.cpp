// Every file dialog starts in the folder the last of them was used in, kept in
// the profile, so also after the program is started again.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "support/DjvuFixtures.h"
#include "app/MainFrame.h"
#include "bookmarks/LeftView.h"
#include "platform/Dialogs.h"
#include "resources/CommandIds.h"

namespace {

// The fixture adds a helper that scripts one file answer, runs a command and reports the start
// folder of the first file dialog that command opened. It also adds a restart that builds a new
// app over the same profile.
class FileDialogFolders : public AppFixture {
protected:
    // The folder of the next file dialog when it is answered with the path.
    std::string StartFolderOfDialogAnswered(const std::string& path, const std::function<void()>& command) {
        // The log is cleared so that front() is this command's dialog. The scripted Yes answers
        // any question the command asks along the way.
        m_dialogs.Clear();
        m_dialogs.AnswerFile(path);
        m_dialogs.AnswerMessage(platform::MessageAnswer::Yes);
        command();
        // Waiting until the view is idle lets an opened document finish loading before the next
        // step relies on it.
        WaitForViewIdle(View());
        const auto dialogs = m_dialogs.FileDialogs();
        // A sentinel string keeps "no dialog at all" distinct from the empty start folder of the
        // very first dialog.
        return dialogs.empty() ? "(no dialog)" : dialogs.front().startFolder;
    }

    std::function<void()> Command(int id) {
        return [this, id] { Frame()->CommandAction(id)->trigger(); };
    }

    // A new program over the same profile.
    void Restart() {
        // ExitInstance runs before the app is destroyed, and the new app reads the profile in
        // InitInstance. The remembered folder therefore has to pass through normal shutdown and
        // start-up.
        m_app->ExitInstance();
        m_app.reset();
        m_app = std::make_unique<CQuillfernApp>(m_argc, m_argv);
        ASSERT_TRUE(m_app->InitInstance());
    }
};

}  // namespace

// Each dialog must start in the folder of the previous answer: books, then lists, then other, then
// copies. Because the chain runs through open, export, import and save, all four commands share
// one remembered folder.
TEST_F(FileDialogFolders, EachDialogStartsWhereThePreviousOneWasUsedAlsoAfterARestart) {
    const std::string base = fixtures::FreshTestFolder("dialog-folders");
    const std::string books = base + "/books", lists = base + "/lists", other = base + "/other",
                      copies = base + "/copies";
    for (const std::string& folder : {books, lists, other, copies}) std::filesystem::create_directories(folder);
    const std::string document = books + "/book.djvu";
    std::filesystem::copy_file(MakeTestDocument(4), document);

    EXPECT_EQ(StartFolderOfDialogAnswered(document, Command(ID_FILE_OPEN_DJVU)), "")
        << "the first dialog starts where the toolkit starts it";
    // Adding a child gives export something to write, instead of it reporting an empty tree.
    Tree()->InsertChildItem("Intro #2", Tree()->topLevelItem(0));
    EXPECT_EQ(StartFolderOfDialogAnswered(lists + "/marks.txt", Command(ID_FILE_EXPORT_BOOKMARK)), books);
    EXPECT_EQ(StartFolderOfDialogAnswered(other + "/missing.txt", Command(ID_FILE_IMPORT_BOOKMARK)), lists)
        << "the import of a file that cannot be read still used its folder";
    EXPECT_EQ(StartFolderOfDialogAnswered(copies + "/copy.djvu", Command(ID_FILE_SAVE_WITH_BOOKMARKS)), other);
    ASSERT_TRUE(std::filesystem::exists(copies + "/copy.djvu"));

    // A cancelled dialog leaves the folder as it was.
    m_dialogs.Clear();
    Frame()->CommandAction(ID_FILE_IMPORT_BOOKMARK)->trigger();
    ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.FileDialogs()[0].startFolder, copies);

    Restart();
    // After the restart, open is called on the app itself and starts in copies, read back from the
    // profile. Its answer inside books then becomes the start of the next dialog.
    EXPECT_EQ(StartFolderOfDialogAnswered(document, [this] { m_app->OnFileOpen(); }), copies);
    EXPECT_EQ(StartFolderOfDialogAnswered(lists + "/marks.txt", Command(ID_FILE_IMPORT_BOOKMARK)), books);
}

// The toolkit's own dialog opens in the start folder, with the preset name in it.
TEST_F(FileDialogFolders, TheToolkitsDialogOpensInTheStartFolder) {
    const std::string folder = fixtures::FreshTestFolder("dialog-start");
    platform::InstallDialogProvider(nullptr);
    QString shownFolder, shownName;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownFolder = dialog->directory().absolutePath();
            const QStringList selected = dialog->selectedFiles();
            shownName = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
            dialog->reject();
        }
    });
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Save;
    request.initialPath = "bookmark.txt";
    request.startFolder = folder;
    const auto answer = platform::AskFile(request, Frame());
    platform::InstallDialogProvider(&m_dialogs);
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(shownFolder.toStdString(), QDir(QString::fromStdString(folder)).absolutePath().toStdString());
    EXPECT_EQ(shownName.toStdString(), "bookmark.txt");
}
