// The tree pane: the context menu, appending, deleting and renaming
// bookmarks, editing labels, and the selection that leads to a page.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "support/DjvuFixtures.h"
#include "app/MainFrame.h"
#include "bookmarks/LeftView.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

// Each test starts with the frame shown and active, so clicks, key presses, focus and the popup
// menu reach real widgets.
class BookmarkTree : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowActiveFrame();
    }

    QTreeWidgetItem* Root() const { return Tree()->topLevelItem(0); }

    // Sets the context item as a right press would, calls the append handler directly, and reads
    // the new bookmark back as the item's last child.
    QTreeWidgetItem* Append(QTreeWidgetItem* under) {
        Tree()->m_hContextItem = Tree()->indexFromItem(under);
        Tree()->OnBookmarkAppend();
        return under->child(under->childCount() - 1);
    }

    // Inserts a label exactly as given, with no generated title and no editor opened, unlike
    // Append.
    QTreeWidgetItem* AddBookmark(QTreeWidgetItem* under, const char* label) {
        return Tree()->InsertChildItem(label, under);
    }

    // The in-place editor is the row's index widget; null means no edit is open.
    QLineEdit* Editor(QTreeWidgetItem* item) const {
        return qobject_cast<QLineEdit*>(Tree()->indexWidget(Tree()->indexFromItem(item)));
    }

    // Right press and release at the item's row; the menu that opens is
    // answered by choosing the item with that text (empty: closed unchosen).
    QStringList RightClick(const QPoint& at, const QString& choice) {
        QStringList shown;
        // The answer comes from the menu's own event loop; the timer goes with this call.
        QTimer answer;
        answer.setSingleShot(true);
        // Every action text is recorded before one is chosen, so the caller sees the whole menu
        // even when it is closed unchosen. The timer fires inside the menu's own event loop, which
        // runs during the release.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QAction* chosen = nullptr;
                for (QAction* action : menu->actions()) {
                    shown << action->text();
                    if (action->text() == choice) chosen = action;
                }
                // The chosen action is made active and confirmed with Return, as from the
                // keyboard.
                if (chosen) menu->setActiveAction(chosen), QTest::keyClick(menu, Qt::Key_Return);
                else menu->close();
            }
        });
        answer.start(50);
        QTest::mousePress(Tree()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(Tree()->viewport(), Qt::RightButton, {}, at);
        // The wait outlasts the 50 ms timer. When no menu opened, the timer finds no popup and the
        // list stays empty.
        QTest::qWait(100);
        return shown;
    }

    // Only meaningful while the item is visible, which is why the tests expand the root before
    // clicking.
    QPoint RowOf(QTreeWidgetItem* item) const { return Tree()->visualItemRect(item).center(); }
};

// Direct children only, in tree order, from column 0.
std::vector<std::string> ChildLabels(QTreeWidgetItem* item) {
    std::vector<std::string> labels;
    for (int i = 0; i < item->childCount(); ++i) labels.push_back(item->child(i)->text(0).toStdString());
    return labels;
}

}  // namespace

// Without a document, generated titles count from 000 and point at page 1.
TEST_F(BookmarkTree, AppendingWithoutADocumentNumbersTheTitlesFromZeroAtPageOne) {
    QTreeWidgetItem* first = Append(Root());
    EXPECT_TRUE(Root()->isExpanded());
    EXPECT_NE(Editor(first), nullptr) << "a new label is open for editing at once";
    Append(Root());
    EXPECT_EQ(ChildLabels(Root()), (std::vector<std::string>{"title-000 #1", "title-001 #1"}));
}

// The left page is set directly; the new child takes #6 and lands under the context item, not
// under the root.
TEST_F(BookmarkTree, AppendTakesTheLeftPageOfTheSpreadAndGoesUnderTheContextItem) {
    QTreeWidgetItem* chapter = AddBookmark(Root(), "Chapter #2");
    View()->m_state.m_nLeftPage = 6;
    Append(chapter);
    EXPECT_TRUE(chapter->isExpanded());
    EXPECT_EQ(ChildLabels(chapter), std::vector<std::string>{"title-000 #6"});
    EXPECT_EQ(ChildLabels(Root()), std::vector<std::string>{"Chapter #2"});
}

// The clear is confirmed by the queued Yes. The next title is 001, so the counter is not reset by
// the clear.
TEST_F(BookmarkTree, AfterAClearTheTitlesStartAtOne) {
    Append(Root());
    m_dialogs.AnswerMessage(platform::MessageAnswer::Yes);
    Frame()->CommandAction(ID_FILE_CLEAR_BOOKMARK)->trigger();
    ASSERT_EQ(Root()->childCount(), 0);
    Append(Root());
    EXPECT_EQ(ChildLabels(Root()), std::vector<std::string>{"title-001 #1"});
}

// The menu lists three actions in this order, and the chosen append acts on the clicked item.
TEST_F(BookmarkTree, TheContextMenuOpensOnItemsOnlyAndItsChoiceActsOnThatItem) {
    QTreeWidgetItem* chapter = AddBookmark(Root(), "Chapter #2");
    Root()->setExpanded(true);
    QApplication::processEvents();

    const QStringList items = RightClick(RowOf(chapter), "append");
    EXPECT_EQ(items, (QStringList{"append", "delete", "rename"}));
    EXPECT_EQ(ChildLabels(chapter), std::vector<std::string>{"title-000 #1"});

    // Five pixels above the viewport's bottom lies below the single expanded child, so no menu
    // opens and nothing is recorded.
    const QPoint belowTheItems(20, Tree()->viewport()->height() - 5);
    EXPECT_TRUE(RightClick(belowTheItems, "append").isEmpty());

    RightClick(RowOf(chapter), "delete");
    EXPECT_EQ(Root()->childCount(), 0);
}

// A selection of "Intro #12" without a document would show the no-document message; the empty
// message list shows the right press selected nothing.
TEST_F(BookmarkTree, TheRightPressDoesNotMoveThePageView) {
    AddBookmark(Root(), "Intro #12");
    Root()->setExpanded(true);
    QApplication::processEvents();
    RightClick(RowOf(Root()->child(0)), "");
    EXPECT_EQ(Tree()->m_nSelectedPage, -1);
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

// The right press leaves the selection alone, so the left click that follows
// on the same bookmark is a selection like any other and leads to its page.
TEST_F(BookmarkTree, ALeftClickAfterARightClickOnTheSameBookmarkJumpsToItsPage) {
    OpenThroughMenu(MakeTestDocument(12));
    ASSERT_EQ(View()->m_state.m_bDocOpen, 1);
    QTreeWidgetItem* intro = AddBookmark(Root(), "Intro #7");
    Root()->setExpanded(true);
    // The root is made current first, so the later left click is a real change of selection.
    Tree()->setCurrentItem(Root());
    QApplication::processEvents();
    // Reset so that only a later selection can set the page.
    Tree()->m_nSelectedPage = -1;

    RightClick(RowOf(intro), "");
    WaitForViewIdle(View());
    EXPECT_EQ(Tree()->currentItem(), Root()) << "the right press selects nothing";
    EXPECT_EQ(Tree()->m_nSelectedPage, -1);
    EXPECT_EQ(View()->m_state.m_nLeftPage, 0) << "the pages stay where they were";

    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, RowOf(intro));
    WaitForViewIdle(View());
    EXPECT_EQ(Tree()->currentItem(), intro);
    EXPECT_EQ(Tree()->m_nSelectedPage, 7);
    const int left = View()->m_state.m_nLeftPage;
    // Page 7 may be either page of the spread, so the left page is 7 or 6.
    EXPECT_TRUE(left == 7 || left + 1 == 7) << "the spread shown starts at page " << left;
    EXPECT_EQ(Editor(intro), nullptr) << "the click selects; it does not start editing";
}

// A label wider than the pane is not cut: the column takes the widest label
// and the pane scrolls sideways to its end.
TEST_F(BookmarkTree, ALabelWiderThanThePaneIsShownWholeAfterScrolling) {
    const QString longLabel =
        QStringLiteral("A very long chapter title that runs far past the right edge of the pane #123");
    QTreeWidgetItem* chapter = AddBookmark(Root(), "Short #1");
    Root()->setExpanded(true);
    QApplication::processEvents();
    // The pane keeps about its fixed width (10 pixels of tolerance), so the long labels must
    // overflow it.
    ASSERT_LE(Tree()->width(), CMainFrame::kTreePaneWidth + 10);
    EXPECT_FALSE(Tree()->horizontalScrollBar()->isVisible()) << "short labels need no scrolling";

    // Renamed to a long label, as a user does, and added as one.
    chapter->setText(0, longLabel);
    QTreeWidgetItem* section = AddBookmark(chapter, "Section #2");
    chapter->setExpanded(true);
    section->setText(0, longLabel + QStringLiteral(" and more"));
    QApplication::processEvents();

    EXPECT_EQ(Tree()->textElideMode(), Qt::ElideNone);
    for (QTreeWidgetItem* item : {chapter, section}) {
        // With no eliding, each row is at least as wide as its text plus the icon.
        const int textWidth = Tree()->fontMetrics().horizontalAdvance(item->text(0));
        EXPECT_GE(Tree()->visualItemRect(item).width(), textWidth + Tree()->iconSize().width())
            << item->text(0).toStdString();
    }
    QScrollBar* bar = Tree()->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Scrolled fully right, the end of the widest label must lie in the last 40 pixels of the
    // viewport.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect end = Tree()->visualItemRect(section);
    EXPECT_LE(end.right(), Tree()->viewport()->width()) << "the end of the longest label comes into view";
    EXPECT_GT(end.right(), Tree()->viewport()->width() - 40);
}

TEST_F(BookmarkTree, DeleteRemovesTheWholeSubtreeButNeverTheRoot) {
    QTreeWidgetItem* chapter = AddBookmark(Root(), "Chapter #2");
    AddBookmark(chapter, "Section #3");
    AddBookmark(Root(), "Appendix #9");

    // With the root as context item nothing is deleted: one top-level item and both children
    // remain.
    Tree()->m_hContextItem = Tree()->indexFromItem(Root());
    Tree()->OnBookmarkDelete();
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->childCount(), 2);

    Tree()->m_hContextItem = Tree()->indexFromItem(chapter);
    // Deleting the chapter removes its section with it.
    Tree()->OnBookmarkDelete();
    EXPECT_EQ(ChildLabels(Root()), std::vector<std::string>{"Appendix #9"});
    EXPECT_TRUE(m_dialogs.All().empty()) << "no question is asked";
    // The deleted context item is gone for good: a second command finds nothing.
    Tree()->OnBookmarkAppend();
    EXPECT_EQ(ChildLabels(Root()), std::vector<std::string>{"Appendix #9"});
}

// Renaming the root opens no editor, and its label stays as it was.
TEST_F(BookmarkTree, TheRootRefusesEditing) {
    Tree()->m_hContextItem = Tree()->indexFromItem(Root());
    Tree()->OnBookmarkRename();
    EXPECT_EQ(Editor(Root()), nullptr);
    EXPECT_EQ(Root()->text(0).toStdString(), "My Bookmark");
}

TEST_F(BookmarkTree, EnterEscAndLeavingApplyTheEditAndAnEmptyTextKeepsTheLabel) {
    struct Case {
        const char* typed;
        Qt::Key ending;  // Key_unknown: the focus moves to the page view
        const char* label;
    };
    // Return, Enter, Escape and moving the focus away all apply the typed text; Escape does not
    // cancel the edit. Only an empty text keeps the old label.
    const Case cases[] = {
        {"Chapter 2", Qt::Key_Return, "Chapter 2"},
        {"Chapter 2", Qt::Key_Escape, "Chapter 2"},
        {"", Qt::Key_Return, "old #4"},
        {"", Qt::Key_Escape, "old #4"},
        {"A #3 #15", Qt::Key_unknown, "A #3 #15"},
        {"no page at all", Qt::Key_Enter, "no page at all"},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* item = AddBookmark(Root(), "old #4");
        Tree()->m_hContextItem = Tree()->indexFromItem(item);
        Tree()->OnBookmarkRename();
        QLineEdit* editor = Editor(item);
        ASSERT_NE(editor, nullptr) << c.typed;
        editor->setText(QString::fromUtf8(c.typed));
        // Moving the focus to the page view ends the edit by leaving it.
        if (c.ending == Qt::Key_unknown) View()->setFocus();
        else QTest::keyClick(editor, c.ending);
        QApplication::processEvents();
        EXPECT_EQ(Editor(item), nullptr) << c.typed;
        EXPECT_EQ(item->text(0).toStdString(), c.label) << c.typed;
        // Each case deletes its item, so the next one starts with a fresh item under the root.
        delete item;
    }
}

// A label longer than the toolkit's edit box takes by default (32,767
// characters), as a document's outline may hold, comes out of an edit whole.
TEST_F(BookmarkTree, AnEditOfALongLabelKeepsAllOfIt) {
    // 40,000 characters plus " #2", longer than the edit box's 32,767-character default.
    const QString label = QString(40000, QLatin1Char('x')) + QStringLiteral(" #2");
    const struct {
        Qt::Key ending;
        const char* typed;  // added at the end
    } cases[] = {{Qt::Key_Escape, ""}, {Qt::Key_Return, ""}, {Qt::Key_Return, " more"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTreeWidgetItem* item = AddBookmark(Root(), label.toStdString().c_str());
        Tree()->m_hContextItem = Tree()->indexFromItem(item);
        Tree()->OnBookmarkRename();
        QLineEdit* editor = Editor(item);
        ASSERT_NE(editor, nullptr);
        // The cursor moves to the end without selecting, so typed characters are added instead of
        // replacing the label.
        editor->end(false);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        QTest::keyClick(editor, c.ending);
        QApplication::processEvents();
        EXPECT_EQ(Editor(item), nullptr);
        EXPECT_EQ(item->text(0), label + QString::fromLatin1(c.typed));
        delete item;
    }
}

TEST_F(BookmarkTree, SelectingABookmarkAsksForThePageAfterItsLastHash) {
    struct Case {
        const char* label;
        int page;  // -1: no page, nothing happens
    };
    // The page is the number after the last '#': "A #3 #15" gives 15. Leading spaces and trailing
    // letters are skipped ("#  7x" gives 7), a bare '#' gives 0, and a minus sign or no '#' gives
    // -1.
    const Case cases[] = {
        {"Intro #12", 12}, {"A #3 #15", 15}, {"Chapter 2", -1}, {"Ends in #", 0}, {"Minus #-1", -1}, {"#  7x", 7},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* item = AddBookmark(Root(), c.label);
        Tree()->m_nSelectedPage = -1;
        m_dialogs.Clear();
        Tree()->setCurrentItem(item);
        EXPECT_EQ(Tree()->m_nSelectedPage, c.page) << c.label;
        // Without a document the page view says so; a label without '#' does not reach it.
        const bool reached = std::string(c.label).find('#') != std::string::npos;
        EXPECT_EQ(m_dialogs.MessageTexts(), reached ? std::vector<std::string>{"Please Open Djvu file"}
                                                    : std::vector<std::string>{})
            << c.label;
        // The root is reselected between cases, so each following selection is a change.
        Tree()->setCurrentItem(Root());
    }
    m_dialogs.Clear();
    Tree()->setCurrentItem(Root());
    EXPECT_TRUE(m_dialogs.All().empty()) << "the root leads nowhere";
}

TEST_F(BookmarkTree, FileNewAndFileOpenKeepTheTreeAndItsBookmarks) {
    AddBookmark(Root(), "kept #3");
    // Ctrl+N and Ctrl+O go through the frame's shortcuts; neither touches the tree.
    QTest::keyClick(Frame(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(ChildLabels(Root()), std::vector<std::string>{"kept #3"});

    // A plain text file opened this way titles the window with its name and heads the recent
    // files, but fills no page list.
    const std::string file = fixtures::FreshTestFolder("app-files") + "/plain.txt";
    FILE* out = std::fopen(file.c_str(), "w");
    std::fputs("text", out);
    std::fclose(out);
    m_dialogs.AnswerFile(file);
    QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "plain.txt - Quillfern");
    EXPECT_EQ(ChildLabels(Root()), std::vector<std::string>{"kept #3"});
    EXPECT_EQ(Frame()->m_wndPageCombo->count(), 0) << "no DjVu document is opened this way";
    ASSERT_FALSE(m_app->Profile().RecentFiles().empty());
    EXPECT_EQ(m_app->Profile().RecentFiles().front(), file);
}

TEST_F(BookmarkTree, ARenameTooLongForAnOutlineKeepsTheOldLabelAndSaysWhy) {
    // About 22,000 characters of three bytes each.
    QString longest;
    // 21,845 characters of 3 bytes give 65,535 bytes, exactly the limit. One more "x" gives 65,536
    // and is refused with a message quoting the first 13 characters. The " #2" page suffix is not
    // counted, so 65,538 bytes are taken.
    for (int i = 0; i < 21845; ++i) longest += QChar(0x5B57);  // 65,535 bytes of UTF-8
    const struct {
        QString typed;
        bool taken;
    } cases[] = {{longest, true}, {longest + "x", false}, {longest + " #2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toUtf8().size());
        QTreeWidgetItem* item = AddBookmark(Root(), "old #4");
        Tree()->m_hContextItem = Tree()->indexFromItem(item);
        Tree()->OnBookmarkRename();
        QLineEdit* editor = Editor(item);
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        // Cleared after the text is set, so only messages raised by ending the edit are checked.
        m_dialogs.Clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Editor(item), nullptr);
        if (c.taken) {
            EXPECT_EQ(item->text(0), c.typed);
            EXPECT_TRUE(m_dialogs.MessageTexts().empty());
        } else {
            EXPECT_EQ(item->text(0).toStdString(), "old #4");
            EXPECT_EQ(m_dialogs.MessageTexts(),
                      std::vector<std::string>{"the title of \"" + longest.left(13).toStdString() +
                                               "...\" is 65536 bytes long: a DjVu outline holds at most 65535 "
                                               "bytes in a title"});
        }
        delete item;
    }
}
