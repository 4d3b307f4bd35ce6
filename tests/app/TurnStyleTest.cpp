// The page-turn style drop-down: the menu, the choice, and the pressed button.

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "pageturn/PageTurn.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

using TurnStyleMenu = AppFixture;

namespace {

// Clicks the style button and, in the menu it opens, the item with that text.
QStringList ChooseFromStyleMenu(CFlipToolBar* toolbar, const QString& choice, QString* checked) {
    QStringList shown;
    // The answer comes from the menu's own event loop; the timer goes with this call.
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            shown << action->text();
            if (action->isChecked()) *checked = action->text();
            if (action->text() == choice) chosen = action;
        }
        if (chosen) menu->setActiveAction(chosen), QTest::keyClick(menu, Qt::Key_Return);
        else menu->close();
    });
    answer.start(50);
    QTest::mouseClick(toolbar->TurnStyleButton(), Qt::LeftButton);
    QTest::qWait(100);
    return shown;
}

}  // namespace

TEST_F(TurnStyleMenu, TheMenuShowsTheFourStylesWithTheCurrentOneChecked) {
    Frame()->show();
    QApplication::processEvents();
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    QString checked;
    const QStringList items = ChooseFromStyleMenu(toolbar, "Fast-Turn", &checked);
    EXPECT_EQ(items, (QStringList{"Smooth", "Rolling", "Natural", "Fast-Turn"}));
    EXPECT_EQ(checked, "Rolling");
    EXPECT_EQ(toolbar->m_nTurnStyle.load(), TURN_STYLE_FAST);
    EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 0);
    EXPECT_TRUE(toolbar->TurnStyleButton()->isChecked()) << "pressed while moves are not animated";

    ChooseFromStyleMenu(toolbar, "Smooth", &checked);
    EXPECT_EQ(checked, "Fast-Turn");
    EXPECT_EQ(toolbar->m_nTurnStyle.load(), TURN_STYLE_SMOOTH);
    EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 1);
    EXPECT_FALSE(toolbar->TurnStyleButton()->isChecked());
}

TEST_F(TurnStyleMenu, IdsBeyondTheFourStylesChangeNothing) {
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    for (int id = ID_TURN_FAST + 1; id <= ID_TURN_LAST; ++id) {
        EXPECT_TRUE(Frame()->OnCommand(id));
        EXPECT_EQ(toolbar->m_nTurnStyle.load(), TURN_STYLE_ROLLING) << id;
        EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 1) << id;
    }
}
