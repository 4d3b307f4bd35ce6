// The page-turn style drop-down: the menu, the choice, and the pressed button.

#include <QActionGroup>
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

namespace {

// The check column: the item's left end, inside the menu's frame and before the text.
constexpr int kFrameWidth = 2;
constexpr int kCheckColumn = 24;

// Pixels of the item's check column that differ from the item's background.
int MarksInCheckColumn(const QImage& menu, const QRect& item, int scale) {
    const QRgb background = menu.pixel(item.right() - 2, item.center().y());
    int marks = 0;
    for (int y = item.top() + 1; y < item.bottom(); ++y)
        for (int x = item.left() + kFrameWidth * scale; x < item.left() + kCheckColumn * scale; ++x)
            if (menu.pixel(x, y) != background) ++marks;
    return marks;
}

}  // namespace

// Plain items with one check mark beside the current style, not a box or a
// radio button beside each.
TEST_F(TurnStyleMenu, TheStylesAreExclusiveChoicesWithOneCheckMark) {
    Frame()->show();
    QApplication::processEvents();
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    std::vector<int> marks;
    bool exclusive = true;
    int checkedItems = 0;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menu->setActiveAction(nullptr);
        const QImage picture = menu->grab().toImage();
        const int scale = qRound(picture.devicePixelRatio());
        for (QAction* action : menu->actions()) {
            exclusive = exclusive && action->actionGroup() && action->actionGroup()->isExclusive();
            checkedItems += action->isChecked() ? 1 : 0;
            const QRect item = menu->actionGeometry(action);
            const QRect scaled(item.topLeft() * scale, item.size() * scale);
            marks.push_back(MarksInCheckColumn(picture, scaled, scale));
        }
        menu->close();
    });
    look.start(50);
    QTest::mouseClick(toolbar->TurnStyleButton(), Qt::LeftButton);
    QTest::qWait(100);

    EXPECT_TRUE(exclusive);
    EXPECT_EQ(checkedItems, 1);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_GT(marks[TURN_STYLE_ROLLING], 8) << "a check mark beside the current style";
    for (int style : {TURN_STYLE_SMOOTH, TURN_STYLE_NATURAL, TURN_STYLE_FAST})
        EXPECT_EQ(marks[style], 0) << "nothing beside style " << style;
}

TEST_F(TurnStyleMenu, IdsBeyondTheFourStylesChangeNothing) {
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    for (int id = ID_TURN_FAST + 1; id <= ID_TURN_LAST; ++id) {
        EXPECT_TRUE(Frame()->OnCommand(id));
        EXPECT_EQ(toolbar->m_nTurnStyle.load(), TURN_STYLE_ROLLING) << id;
        EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 1) << id;
    }
}
