// The toolbar is a fixed band at the top of the frame: it cannot be moved,
// floated or docked at another edge, and a right click shows no menu.

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "resources/CommandIds.h"

namespace {

class FixedToolbar : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ShowActiveFrame();
    }

    // Sends the context-menu request of a right click at the widget's centre;
    // true when a menu opened (it is closed again at once).
    static bool MenuOpensOn(QWidget* widget) {
        bool opened = false;
        // A menu runs its own event loop: the timer looks from inside it.
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
        look.start();
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QTest::qWait(60);
        return opened;
    }
};

}  // namespace

TEST_F(FixedToolbar, CannotBeMovedFloatedOrDockedAtAnotherEdge) {
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    EXPECT_FALSE(toolbar->isMovable()) << "no grip";
    EXPECT_FALSE(toolbar->isFloatable());
    EXPECT_EQ(toolbar->allowedAreas(), Qt::TopToolBarArea);
    EXPECT_EQ(Frame()->toolBarArea(toolbar), Qt::TopToolBarArea);
    EXPECT_FALSE(toolbar->isFloating());
}

TEST_F(FixedToolbar, ARightClickOnTheToolbarOrTheFrameShowsNoMenu) {
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    const struct {
        const char* where;
        QWidget* widget;
    } places[] = {
        {"toolbar", toolbar},
        {"open button", toolbar->ButtonWidget(ID_FILE_OPEN_DJVU)},
        {"style button", toolbar->TurnStyleButton()},
        {"page-number box", Frame()->m_wndPageCombo},
        {"status bar", Frame()->statusBar()},
        {"menu bar", Frame()->menuBar()},
    };
    for (const auto& place : places) {
        ASSERT_NE(place.widget, nullptr) << place.where;
        EXPECT_FALSE(MenuOpensOn(place.widget)) << place.where;
    }
    EXPECT_TRUE(toolbar->isVisible()) << "nothing hid the toolbar";
}
