// Every command reaches its handler, from the menu and from the toolbar.

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTest>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "bookmarks/LeftView.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarTable.h"
#include "viewer/LumenpaneCtrlView.h"

using CommandRouting = AppFixture;

namespace {

// One expected reaction per command while no document is open. The handler must show exactly one
// thing: either a file dialog (fileDialog true, with message and caption left null and never
// compared) or a message box whose text and caption both must match.
struct Route {
    int id;
    // What the handler shows first without a document: a message, or a file dialog.
    const char* message;
    const char* caption;
    bool fileDialog;
};

// This text and caption are shared by all nine view commands in the table below, which each report
// that nothing is loaded.
const char kNoDocument[] = "Please Open Djvu file";
const char kViewer[] = "Djvu Lumenpane";

// The table drives both routing tests, and each entry is checked against a freshly cleared dialog
// log, so the order of rows does not matter. Clear asks a question first. Export answers with the
// empty-bookmark notice because the start-up tree has no children.
const Route kRoutes[] = {
    {ID_FILE_OPEN_DJVU, nullptr, nullptr, true},
    {ID_FILE_CLEAR_BOOKMARK, "Are you sure to delete all bookmark ?", "Quillfern", false},
    {ID_FILE_IMPORT_BOOKMARK, nullptr, nullptr, true},
    {ID_FILE_EXPORT_BOOKMARK, "empty bookmark", "Quillfern", false},
    {ID_FILE_SAVE_WITH_BOOKMARKS, nullptr, nullptr, true},
    {ID_VIEW_ZOOM_IN, kNoDocument, kViewer, false},
    {ID_VIEW_FIT_PAGE, kNoDocument, kViewer, false},
    {ID_VIEW_ZOOM_OUT, kNoDocument, kViewer, false},
    {ID_VIEW_FIRST_PAGE, kNoDocument, kViewer, false},
    {ID_VIEW_PREV_PAGE, kNoDocument, kViewer, false},
    {ID_VIEW_NEXT_PAGE, kNoDocument, kViewer, false},
    {ID_VIEW_LAST_PAGE, kNoDocument, kViewer, false},
    {ID_VIEW_SHIFT_RIGHT, kNoDocument, kViewer, false},
    {ID_VIEW_SHIFT_LEFT, kNoDocument, kViewer, false},
};

void ExpectRoute(const Route& route, const std::vector<platform::ScriptedDialogs::Shown>& shown) {
    // ASSERT leaves only this helper, so shown[0] is never read from an empty log, while the
    // caller's loop goes on to the next route. Streaming route.id into each check makes a failure
    // name its command.
    ASSERT_EQ(shown.size(), 1u) << route.id;
    EXPECT_EQ(shown[0].isFileDialog, route.fileDialog) << route.id;
    if (!route.fileDialog) {
        EXPECT_EQ(shown[0].message.text, route.message) << route.id;
        EXPECT_EQ(shown[0].message.caption, route.caption) << route.id;
    }
}

}  // namespace

// The log is cleared before every trigger, so each command must add exactly one entry of its own.
// A handler that shows nothing, or shows two things, fails under its own id.
TEST_F(CommandRouting, EveryMenuCommandReachesItsHandler) {
    for (const Route& route : kRoutes) {
        m_dialogs.Clear();
        Frame()->CommandAction(route.id)->trigger();
        ExpectRoute(route, m_dialogs.All());
    }
}

// Rows whose command has no toolbar button (ButtonWidget returns null) are skipped rather than
// failed. This test therefore covers only the commands that also sit on the toolbar.
TEST_F(CommandRouting, EveryToolbarButtonReachesItsHandler) {
    for (const Route& route : kRoutes) {
        QWidget* button = Frame()->m_wndToolBar->ButtonWidget(route.id);
        if (!button) continue;
        m_dialogs.Clear();
        // A real left click goes through the button's own mouse handling instead of calling the
        // action directly.
        QTest::mouseClick(button, Qt::LeftButton);
        ExpectRoute(route, m_dialogs.All());
    }
}

// One child is added under the root, and the same question is then answered No and then Yes. No
// must keep the child. Yes must leave a single root with its original text and no children, so
// clearing resets the tree rather than removing the root.
TEST_F(CommandRouting, TheClearQuestionAnsweredYesClearsTheTree) {
    Tree()->topLevelItem(0)->addChild(new QTreeWidgetItem(QStringList{"kept #2"}));
    m_dialogs.AnswerMessage(platform::MessageAnswer::No);
    Frame()->CommandAction(ID_FILE_CLEAR_BOOKMARK)->trigger();
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 1);

    m_dialogs.AnswerMessage(platform::MessageAnswer::Yes);
    Frame()->CommandAction(ID_FILE_CLEAR_BOOKMARK)->trigger();
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0).toStdString(), "My Bookmark");
}

// Without a document, saving first asks for a document to open, using an open-kind request. No
// file is scripted for that dialog, so the command must stop there with no message box after it.
TEST_F(CommandRouting, SaveWithoutADocumentAsksForOneAndStopsWhenCancelled) {
    Frame()->CommandAction(ID_FILE_SAVE_WITH_BOOKMARKS)->trigger();
    const auto files = m_dialogs.FileDialogs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].kind, platform::FileRequest::Kind::Open);
    EXPECT_EQ(files[0].filterName, u8"djvu 파일");
    EXPECT_EQ(files[0].pattern, "*.djvu");
    // The initial path is the bare pattern, not a file name or a folder.
    EXPECT_EQ(files[0].initialPath, "*.djvu");
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

// The frame is shown and pending events are processed first, so both bars start visible and both
// check marks start set.
TEST_F(CommandRouting, TheBarItemsHideAndShowTheirBarsWithTheCheckMarkFollowing) {
    Frame()->show();
    QApplication::processEvents();
    struct Bar {
        int id;
        QWidget* bar;
    };
    // Each bar is toggled twice, so both end visible again. The check mark must follow the bar's
    // visibility in both directions.
    for (const Bar& bar : {Bar{ID_VIEW_TOOLBAR, Frame()->m_wndToolBar}, Bar{ID_VIEW_STATUS_BAR, Frame()->m_wndStatusBar}}) {
        QAction* item = Frame()->CommandAction(bar.id);
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(bar.bar->isHidden()) << bar.id;
        EXPECT_FALSE(item->isChecked()) << bar.id;
        item->trigger();
        EXPECT_FALSE(bar.bar->isHidden()) << bar.id;
        EXPECT_TRUE(item->isChecked()) << bar.id;
    }
}

// OnCommand returns whether the frame handled the id. The style and new-file ids are handled even
// though they show nothing, an unknown id such as 4242 is refused, and none of the three may open
// a dialog.
TEST_F(CommandRouting, CommandsWithoutAVisibleEffectAreStillTaken) {
    // The about box and the quick help show their dialogs (HelpDialogsTest).
    for (int id : {ID_TURN_STYLE, ID_FILE_NEW}) EXPECT_TRUE(Frame()->OnCommand(id)) << id;
    EXPECT_FALSE(Frame()->OnCommand(4242));
    EXPECT_TRUE(m_dialogs.All().empty());
}

TEST_F(CommandRouting, ExitClosesTheMainWindow) {
    Frame()->show();
    QApplication::processEvents();
    // Processing events after the trigger lets a close that is posted, rather than done at once,
    // finish before visibility is checked.
    Frame()->CommandAction(ID_APP_EXIT)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(Frame()->isVisible());
}

// showStatusText puts the action's status tip into the status bar, as hovering a menu item does.
// Clearing the message must fall back to the idle text, not to an empty bar.
TEST_F(CommandRouting, HoveringAMenuItemShowsItsPromptThenReady) {
    QAction* next = Frame()->CommandAction(ID_VIEW_NEXT_PAGE);
    next->showStatusText(Frame());
    EXPECT_EQ(Frame()->StatusMessage().toStdString(), "Go to next page");
    Frame()->m_wndStatusBar->clearMessage();
    EXPECT_EQ(Frame()->StatusMessage().toStdString(), "ready");
}

// The frame must be shown and active for hover events to reach the button. The prompt comes from
// the status tip and is longer than the tooltip. The last move puts the pointer on the view so the
// hover ends.
TEST_F(CommandRouting, HoveringAToolbarButtonShowsItsPromptAndTooltip) {
    ShowActiveFrame();
    QWidget* button = Frame()->m_wndToolBar->ButtonWidget(ID_VIEW_LAST_PAGE);
    QTest::mouseMove(button, button->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(Frame()->StatusMessage().toStdString(), "Go to last page");
    EXPECT_EQ(button->toolTip().toStdString(), "Last page");
    QTest::mouseMove(View(), View()->rect().center());
}

// Focus starts on the tree. F6 moves forward and wraps round; Shift+F6 moves backward, which with
// two panes reaches the same neighbour. The view must also take keyboard focus, not just become
// the active view.
TEST_F(CommandRouting, F6AndShiftF6SwitchBetweenThePanes) {
    ShowActiveFrame();
    ASSERT_EQ(Frame()->GetActiveView(), static_cast<QWidget*>(Tree()));

    QTest::keyClick(Frame(), Qt::Key_F6);
    EXPECT_EQ(Frame()->GetActiveView(), static_cast<QWidget*>(View()));
    QTest::keyClick(Frame(), Qt::Key_F6);
    EXPECT_EQ(Frame()->GetActiveView(), static_cast<QWidget*>(Tree()));
    QTest::keyClick(Frame(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(Frame()->GetActiveView(), static_cast<QWidget*>(View()));
    EXPECT_TRUE(View()->hasFocus());
}
