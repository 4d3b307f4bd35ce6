// The first screen as the program shows it after start-up.

#include <QApplication>
#include <QComboBox>
#include <QSplitter>
#include <QToolButton>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "bookmarks/LeftView.h"
#include "resources/CommandIds.h"
#include "resources/MenuTable.h"
#include "resources/ToolbarTable.h"
#include "viewer/LumenpaneCtrlView.h"

using FirstScreen = AppFixture;

// Checks the state right after start-up with nothing loaded. The title is untitled, the tree is a
// single root with no children, and focus is on the tree.
TEST_F(FirstScreen, ShowsTheUntitledDocumentTheRootAndAnEmptyPageBox) {
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Untitled - Quillfern");
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Tree()->topLevelItem(0)->text(0).toStdString(), "My Bookmark");
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(Frame()->m_wndPageCombo->count(), 0);
    // The page box has no entries, so nothing is selected and the index is -1.
    EXPECT_EQ(Frame()->m_wndPageCombo->currentIndex(), -1);
    EXPECT_EQ(Frame()->StatusMessage().toStdString(), "ready");
    EXPECT_EQ(Frame()->GetActiveView(), static_cast<QWidget*>(Tree()));
    EXPECT_TRUE(m_dialogs.All().empty());
}

// The tree keeps a fixed 205-pixel width, and the view gets what is left. For example, a
// 1000-pixel splitter with a 5-pixel handle leaves 1000 - 205 - 5 = 790 pixels for the view.
TEST_F(FirstScreen, TheTreePaneIs205PixelsWideAndThePageViewTakesTheRest) {
    Frame()->show();
    QApplication::processEvents();
    EXPECT_EQ(Tree()->width(), 205);
    QSplitter* splitter = Frame()->m_wndSplitter;
    EXPECT_EQ(View()->width(), splitter->width() - 205 - splitter->handleWidth());
    EXPECT_EQ(View()->height(), splitter->height());

    // Widening the window widens the page view only.
    Frame()->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(Tree()->width(), 205);

    const QImage pane = View()->grab().toImage();
    // The empty view paints a mid grey, sampled at its centre.
    EXPECT_EQ(pane.pixel(pane.width() / 2, pane.height() / 2), qRgb(128, 128, 128));
}

// Every command in the command table and every non-separator toolbar entry must exist and be
// enabled before any document is open. The routing tests show that the handlers themselves report
// the missing document.
TEST_F(FirstScreen, EveryCommandAndButtonIsEnabledWithoutADocument) {
    for (const CommandInfo& command : CommandTable()) {
        QAction* action = Frame()->CommandAction(command.id);
        ASSERT_NE(action, nullptr) << command.name;
        EXPECT_TRUE(action->isEnabled()) << command.name;
    }
    for (const ToolbarButton& button : ToolbarTable()) {
        if (button.id == 0) continue;
        QWidget* widget = Frame()->m_wndToolBar->ButtonWidget(button.id);
        ASSERT_NE(widget, nullptr) << button.id;
        EXPECT_TRUE(widget->isEnabled()) << button.id;
    }
}

// Start-up defaults: turn style 1, animation on, style button unchecked, and the toolbar pointing
// at the page view. The fields are atomics, read through load().
TEST_F(FirstScreen, ThePageTurnIsRollingWithAnimationOn) {
    EXPECT_EQ(Frame()->m_wndToolBar->m_nTurnStyle.load(), 1);
    EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 1);
    EXPECT_FALSE(Frame()->m_wndToolBar->TurnStyleButton()->isChecked());
    EXPECT_EQ(Frame()->m_wndToolBar->m_pView, View());
}
