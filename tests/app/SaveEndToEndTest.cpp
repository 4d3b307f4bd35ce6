// From the menus to the written file: open a document, add a bookmark on a
// page, save a bundled copy, and read its outline back with djvused.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "AppFixture.h"
#include "app/MainFrame.h"
#include "bookmarks/LeftView.h"
#include "resources/CommandIds.h"
#include "support/DjvuFixtures.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

// Every test here starts from the base fixture's set-up and then ShowActiveFrame, so the frame's
// menu commands are triggered on a shown window.
class SaveEndToEnd : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowActiveFrame();
    }

    // The folder is fetched once per process by the function-local static and shared by every test
    // in this file, so each test writes under its own file name ("appended.djvu", "kept.djvu",
    // "never.djvu").
    std::string Destination(const char* name) {
        static const std::string folder = fixtures::FreshTestFolder("app-saved");
        return folder + "/" + name;
    }

    // Queues the scripted answers in the order the save command asks for them: the destination
    // file, then Yes to the bundle-or-indirect question. A test with no open document queues the
    // source file before calling this, because the command asks for the document first.
    void SaveBundledTo(const std::string& destination) {
        m_dialogs.AnswerFile(destination);
        m_dialogs.AnswerMessage(platform::MessageAnswer::Yes);
        Frame()->CommandAction(ID_FILE_SAVE_WITH_BOOKMARKS)->trigger();
    }
};

}  // namespace

TEST_F(SaveEndToEnd, ABookmarkAppendedOnPage3IsInTheSavedCopy) {
    OpenThroughMenu(MakeTestDocument(10));
    ASSERT_TRUE(View()->m_state.m_bDocOpen);
    // Waiting for the view to go idle after each move keeps the next command and the page check
    // from meeting a view still busy with the last one; the two moves must end with 3 as the left
    // page.
    Frame()->CommandAction(ID_VIEW_SHIFT_LEFT)->trigger();
    ASSERT_TRUE(WaitForViewIdle(View()));
    Frame()->CommandAction(ID_VIEW_NEXT_PAGE)->trigger();
    ASSERT_TRUE(WaitForViewIdle(View()));
    ASSERT_EQ(View()->m_state.m_nLeftPage.load(), 3);

    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    // OnBookmarkAppend works on the context item, so pointing it at the root makes the new
    // bookmark the root's first child.
    Tree()->m_hContextItem = Tree()->indexFromItem(root);
    Tree()->OnBookmarkAppend();
    QTreeWidgetItem* added = root->child(0);
    ASSERT_NE(added, nullptr);
    // The append leaves an in-place editor on the new item; Return ends the edit, and the label
    // must then be "title-001 #3", a numbered title with the current left page as its target.
    auto* editor = qobject_cast<QLineEdit*>(Tree()->indexWidget(Tree()->indexFromItem(added)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(added->text(0).toStdString(), "title-001 #3");

    const std::string destination = Destination("appended.djvu");
    SaveBundledTo(destination);
    // Exactly two messages, in order: the bundle question the save asks, then the completion
    // report naming the destination.
    EXPECT_EQ(m_dialogs.MessageTexts(),
              (std::vector<std::string>{"Save as bundle djvu file ?(yes=bundle,no=indirect)",
                                        "Insertion of bookmark to " + destination + " completed"}));

    // Adding the outline must not change the page count; title and target must each appear as a
    // quoted string in the printed outline.
    EXPECT_EQ(fixtures::PageCountOf(destination), 10);
    const std::string outline = fixtures::PrintOutline(destination);
    EXPECT_NE(outline.find("\"title-001\""), std::string::npos) << outline;
    EXPECT_NE(outline.find("\"#3\""), std::string::npos) << outline;
}

// No document is open yet, and the tree holds a chapter with one section under it; the save has to
// open the sample first and must still write these two bookmarks.
TEST_F(SaveEndToEnd, SavingBeforeAnyOpenWritesTheTreesBookmarksNotTheDocumentsOutline) {
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    QTreeWidgetItem* chapter = Tree()->InsertChildItem("Imported chapter #2", root);
    Tree()->InsertChildItem("Imported section #4", chapter);
    chapter->setExpanded(true);

    // The sample book has its own outline, which the open would put in the tree.
    const std::string source = fixtures::SampleDocument("djvulibre-book-en.djvu");
    const std::string destination = Destination("kept.djvu");
    // The open takes this first file answer and the save takes the destination queued by
    // SaveBundledTo; two file dialogs confirm that order.
    m_dialogs.AnswerFile(source);
    SaveBundledTo(destination);
    ASSERT_TRUE(WaitForViewIdle(View()));
    ASSERT_EQ(m_dialogs.FileDialogs().size(), 2u) << "the document, then the destination";

    const std::string outline = fixtures::PrintOutline(destination);
    EXPECT_NE(outline.find("\"Imported chapter\""), std::string::npos) << outline;
    EXPECT_NE(outline.find("\"Imported section\""), std::string::npos) << outline;
    // The quoted "djview" must be missing from the written outline, so the outline came from the
    // tree and not from the sample's own.
    EXPECT_EQ(outline.find("\"djview\""), std::string::npos) << outline;

    // The tree still shows what the user built, and the document stays open in the page view.
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    ASSERT_EQ(Tree()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(Tree()->topLevelItem(0)->child(0)->text(0).toStdString(), "Imported chapter #2");
    EXPECT_TRUE(Tree()->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_TRUE(View()->m_state.m_bDocOpen);
}

// A text file named like a DjVu document fails to open: one message, no second file dialog, no
// destination file, and the tree untouched.
TEST_F(SaveEndToEnd, AFailedOpenForTheSaveKeepsTheTreeAndWritesNothing) {
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    Tree()->InsertChildItem("Mine #1", root);
    const std::string notDjvu = fixtures::FreshTestFolder("app-not-djvu") + "/notes.djvu";
    fixtures::WriteFileBytes(notDjvu, "plain text, not a DjVu document");
    const std::string destination = Destination("never.djvu");

    m_dialogs.AnswerFile(notDjvu);
    SaveBundledTo(destination);
    ASSERT_TRUE(WaitForViewIdle(View()));
    EXPECT_EQ(m_dialogs.MessageTexts(), std::vector<std::string>{"Invalid Djvu File Format!"});
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 1u) << "no destination is asked for";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(destination)));
    // Comparing pointers shows the very same root item survived, not a rebuilt tree with the same
    // text.
    ASSERT_EQ(root, Tree()->topLevelItem(0));
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0).toStdString(), "Mine #1");
}
