// The page-number box's list drops down to the bottom of the box's rectangle
// in the toolbar, however many pages the document has; a number typed into
// the box ends on its page.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <atomic>
#include <cstdint>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "platform/Clock.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarTable.h"
#include "viewer/LumenpaneCtrlView.h"

using PageBoxList = AppFixture;

TEST_F(PageBoxList, TheListEndsAtTheBottomOfTheBoxsRectangle) {
    ShowActiveFrame();
    QComboBox* box = Frame()->m_wndPageCombo;
    const int listBottom = Frame()->m_wndToolBar->mapToGlobal(QPoint(0, kPageComboListBottom)).y();
    for (int pages : {500, 4}) {
        Frame()->FillPageBox(pages);
        box->showPopup();
        const QRect list = box->view()->window()->geometry();
        EXPECT_GT(list.top(), box->mapToGlobal(QPoint(0, 0)).y()) << pages;
        if (pages == 500)
            EXPECT_EQ(list.bottom() + 1, listBottom);
        else
            // A short list is no longer than its entries.
            EXPECT_LT(list.bottom() + 1, listBottom);
        box->hidePopup();
    }
}

TEST_F(PageBoxList, WithoutAWindowingSystemToAskTheLockIndicatorsStayGreyed) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Frame()->LockIndicator(i)->isEnabled());
    EXPECT_EQ(Frame()->LockIndicator(0)->text(), "CAP");
    EXPECT_EQ(Frame()->LockIndicator(2)->text(), "SCRL");
}

namespace {

// The program's clock moves only when the test says so.
class HeldClock {
public:
    HeldClock() {
        platform::SetClockForTesting([this] { return m_now.load(); }, nullptr);
    }
    ~HeldClock() { platform::SetClockForTesting(nullptr, nullptr); }
    void Advance(uint32_t ms) { m_now += ms; }

private:
    std::atomic<uint32_t> m_now{100000};
};

class PageBoxTyping : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Any time that the box counts between two keys is a pause that
        // starts a new number; the time the machine takes is none of it.
        m_keyboardInterval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(0);
        ShowActiveFrame();
        const std::string path = MakeTestDocument(kPages);
        ASSERT_FALSE(path.empty());
        OpenThroughMenu(path);
        ASSERT_EQ(View()->m_state.m_nPageCount, kPages);
        // Moves without page turns, which would wait for the held clock.
        Frame()->m_wndToolBar->OnTurnStyle(ID_TURN_FAST);
    }
    void TearDown() override {
        QApplication::setKeyboardInputInterval(m_keyboardInterval);
        AppFixture::TearDown();
    }

    void GoToLastSpread() {
        Frame()->CommandAction(ID_VIEW_LAST_PAGE)->trigger();
        ASSERT_TRUE(WaitForViewIdle(View()));
        ASSERT_EQ(View()->m_state.m_nLeftPage.load(), kPages - 1);
    }

    // A click on the box opens its list, Esc closes it: the box has the keyboard.
    void ClickBoxAndEscape() {
        QComboBox* box = Frame()->m_wndPageCombo;
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(box->view()->isVisible());
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
    }

    // Each key goes where the keyboard is when it arrives, as the window
    // system delivers it; with `settle`, the jump of a digit and all it
    // started have ended before the next key, otherwise the next key comes
    // as soon as the jump returns. A blank is a pause of the user's; the
    // typing starts after one.
    void Type(const std::string& keys, bool settle) {
        m_clock.Advance(1);
        for (char key : keys) {
            if (key == ' ') {
                m_clock.Advance(1);
                continue;
            }
            QTest::keyClick(static_cast<QWidget*>(nullptr), key);
            if (settle) {
                ASSERT_TRUE(WaitForViewIdle(View()));
            }
        }
        ASSERT_TRUE(WaitForViewIdle(View()));
    }

    static constexpr int kPages = 57;
    HeldClock m_clock;
    int m_keyboardInterval = 0;
};

}  // namespace

TEST_F(PageBoxTyping, ANumberTypedFromTheLastSpreadEndsOnItsSpread) {
    struct Case {
        const char* typed;
        int left;  // the spread's left page
        int box;   // the entry the box shows
    };
    // From the last spread (56, 57) every spread has an even left page;
    // numbers from 1 pass through the first spread on their first digit.
    // After a pause a digit starts a new number after the entry shown.
    const Case cases[] = {{"12", 12, 11}, {"13", 12, 11}, {"17", 16, 15}, {"19", 18, 17}, {"15", 14, 13},
                          {"25", 24, 23}, {"31", 30, 29}, {"40", 40, 39}, {"45", 44, 43}, {"57", 56, 56},
                          {"11", 10, 9},  {"1 5", 4, 3},  {"1 1", 10, 9}};
    for (bool settle : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (settle ? ", settled between keys" : ", keys back to back"));
            GoToLastSpread();
            ClickBoxAndEscape();
            Type(c.typed, settle);
            EXPECT_EQ(View()->m_state.m_nLeftPage.load(), c.left);
            EXPECT_EQ(Frame()->m_wndPageCombo->currentIndex(), c.box);
            EXPECT_EQ(QApplication::focusWidget(), Frame()->m_wndPageCombo);
        }
    }
    EXPECT_TRUE(m_dialogs.Messages().empty());
}
