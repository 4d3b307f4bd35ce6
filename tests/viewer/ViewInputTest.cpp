// Mouse and keyboard input of the page view, driven by synthetic Qt events
// through the view's own event handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QColor>
#include <QFocusEvent>
#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "ViewHarness.h"
#include "platform/Clock.h"
#include "platform/WorkerThread.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"

namespace {

using View = CLumenpaneCtrlView;

bool DisplayRunning(View* view) { return view->m_threads.IsRunning(&View::DisplayThread); }
bool PanRunning(View* view) { return view->m_threads.IsRunning(&View::PanThread); }

// The millisecond clock that click timing reads, set by the test.
class TestClock {
public:
    TestClock() {
        platform::SetClockForTesting([this] { return now.load(); }, nullptr);
    }
    ~TestClock() { platform::SetClockForTesting(nullptr, nullptr); }
    std::atomic<uint32_t> now{100000};
};

class ViewInput : public ::testing::Test {
protected:
    void SetUp() override {
        view = host.view;
        ASSERT_EQ(view->OpenLocalFile(fixtures::SampleDocument("djvu3spec.djvu")), 0);
        ASSERT_TRUE(WaitForPicture(view));
        // Page moves without an animation: the turn has its own tests.
        view->m_turn.m_bAnimate = 0;
        GoTo(10, false);
    }

    // The spread at `left`, fitted or zoomed with the scroll in the middle, rendered.
    void GoTo(int left, bool zoomed) {
        if (view->m_state.m_nZoom != 0) view->OnFitPage();
        ASSERT_TRUE(WaitForPicture(view));
        ASSERT_TRUE(JumpLikeTheUser(view, left));
        ASSERT_TRUE(WaitForPicture(view));
        if (!zoomed) return;
        view->ToggleZoomAt(view->width() / 2, view->height() / 2);
        ASSERT_TRUE(WaitForPicture(view));
        ASSERT_EQ(s().m_bZoomed.load(), 1);
        s().m_nScrollX = s().m_nMaxScrollX / 2;
        s().m_nScrollY = s().m_nMaxScrollY / 2;
    }

    CViewerState& s() { return view->m_state; }
    QPoint Centre() const { return QPoint(view->width() / 2, view->height() / 2); }
    PixelPoint Scroll() { return PixelPoint{s().m_nScrollX, s().m_nScrollY}; }

    platform::ScriptedDialogs dialogs;
    HostedView host;
    View* view = nullptr;
};

TEST_F(ViewInput, TheKeysTurnPagesWhenFittedAndPanWhenZoomed) {
    const int n = s().m_nPageCount;
    const int last = view->AlignPageToSpread(n);
    const struct {
        int key;
        bool zoomed;
        int left;    // the left page afterwards
        int dx, dy;  // the scroll's move, zoomed
    } cases[] = {
        {Qt::Key_Right, false, 12, 0, 0},  {Qt::Key_Left, false, 8, 0, 0},     {Qt::Key_Up, false, 8, 0, 0},
        {Qt::Key_Down, false, 12, 0, 0},   {Qt::Key_PageUp, false, 8, 0, 0},   {Qt::Key_PageDown, false, 12, 0, 0},
        {Qt::Key_Home, false, 0, 0, 0},    {Qt::Key_End, false, last, 0, 0},   {Qt::Key_Right, true, 10, 70, 0},
        {Qt::Key_Left, true, 10, -70, 0},  {Qt::Key_Up, true, 10, 0, -70},     {Qt::Key_Down, true, 10, 0, 70},
        {Qt::Key_PageUp, true, 8, 0, 0},   {Qt::Key_PageDown, true, 12, 0, 0}, {Qt::Key_Home, true, 0, 0, 0},
        {Qt::Key_End, true, last, 0, 0},
    };
    for (const auto& c : cases) {
        GoTo(10, c.zoomed);
        const PixelPoint before = Scroll();
        TypeKey(view, c.key);
        ASSERT_TRUE(WaitForPicture(view));
        EXPECT_EQ(s().m_nLeftPage.load(), c.left) << c.key << " zoomed " << c.zoomed;
        if (c.zoomed && c.left == 10) {
            EXPECT_EQ(s().m_nScrollX - before.x, c.dx) << c.key;
            EXPECT_EQ(s().m_nScrollY - before.y, c.dy) << c.key;
            EXPECT_NE(s().m_nZoom, 0);
        } else {
            // Every page move shows the new spread fitted.
            EXPECT_EQ(s().m_nZoom, 0) << c.key << " zoomed " << c.zoomed;
        }
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ViewInput, WithCtrlHeldOnlyPlusAndMinusAct) {
    SendKey(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                    Qt::Key_Home, Qt::Key_End, Qt::Key_Return}) {
        TypeKey(view, key, Qt::ControlModifier);
        ASSERT_TRUE(WaitForPicture(view));
        EXPECT_EQ(s().m_nLeftPage.load(), 10) << key;
        EXPECT_EQ(s().m_nZoom, 0) << key;
    }
    // The keypad's plus, the main keyboard's plus on its equals key, and minus.
    TypeKey(view, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(WaitForPicture(view));
    const int zoomedIn = s().m_nZoom;
    EXPECT_GT(zoomedIn, 0);
    TypeKey(view, Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_GT(s().m_nZoom, zoomedIn);
    TypeKey(view, Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nZoom, zoomedIn);
}

// A Ctrl let go while a zoom renders is not seen as a release; the next key
// still reads Ctrl's state from its own event.
TEST_F(ViewInput, CtrlLetGoWhileAZoomRendersDoesNotStick) {
    SendKey(view, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    {
        std::lock_guard<std::mutex> rendering(view->m_displayLock);
        TypeKey(view, Qt::Key_Plus, Qt::ControlModifier);
        ASSERT_TRUE(DisplayRunning(view));
        EXPECT_EQ(view->m_bInputReady.load(), 0);
        SendKey(view, QEvent::KeyRelease, Qt::Key_Control);
    }
    ASSERT_TRUE(WaitForPicture(view));
    TypeKey(view, Qt::Key_PageDown);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 12);
}

TEST_F(ViewInput, AHeldKeyActsOnceWhenLetGo) {
    for (int i = 0; i < 3; ++i) {
        SendKey(view, QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, i > 0);
        SendKey(view, QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier, true);
    }
    EXPECT_EQ(s().m_nLeftPage.load(), 10);
    SendKey(view, QEvent::KeyRelease, Qt::Key_PageDown);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 12);
}

TEST_F(ViewInput, AClickShorterThanHalfASecondTogglesTheZoom) {
    TestClock clock;
    const QPoint at = Centre();
    // Fitted, the mouse may move between press and release.
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    clock.now += 499;
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, at + QPoint(15, 9));
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at + QPoint(15, 9));
    ASSERT_TRUE(WaitForPicture(view));
    ASSERT_NE(s().m_nZoom, 0);
    // One page fills the view's width less 10 pixels.
    EXPECT_EQ(s().m_nDisplayWidth, s().m_rcView.Width() - 10);
    EXPECT_TRUE(view->cursor() == view->m_hCurZoomOut);

    // Half a second or more is no click.
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    clock.now += 500;
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_NE(s().m_nZoom, 0);

    // Zoomed, a press released where it was, with no pan, is a click back to
    // fit; a tap's press and release come in the same millisecond.
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nZoom, 0);
    EXPECT_TRUE(view->cursor() == view->m_hCurZoomIn);

    // Across the clock's wrap.
    clock.now = 0xFFFFFF00u;
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    clock.now += 0x180;
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_NE(s().m_nZoom, 0);
}

TEST_F(ViewInput, ADragPansAndIsNoClick) {
    TestClock clock;
    GoTo(10, true);
    const QPoint at = Centre();
    const PixelPoint start = Scroll();

    // One pixel is enough; the spread follows the mouse.
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, at + QPoint(1, 0));
    EXPECT_EQ(s().m_nScrollX, start.x - 1);
    EXPECT_EQ(s().m_nCursorState, 4);
    EXPECT_TRUE(view->cursor() == view->m_hCurGrab);
    ASSERT_TRUE(WaitForPicture(view));
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, at + QPoint(31, 20));
    EXPECT_EQ(s().m_nScrollX, start.x - 31);
    EXPECT_EQ(s().m_nScrollY, start.y - 20);
    clock.now += 100;
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at + QPoint(31, 20));
    ASSERT_TRUE(WaitForPicture(view));
    // Still zoomed: the drag suppressed the click; the grab cursor is gone.
    EXPECT_NE(s().m_nZoom, 0);
    EXPECT_EQ(s().m_nCursorState, 2);
    EXPECT_TRUE(view->cursor() == view->m_hCurZoomOut);

    // Released back on the press point after a pan: no click either.
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, at + QPoint(5, 5));
    ASSERT_TRUE(WaitForPicture(view));
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, at);
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_NE(s().m_nZoom, 0);
}

TEST_F(ViewInput, TheWheelMovesAZoomedSpreadBySeventyPixels) {
    // Fitted, the wheel turns no page.
    SendWheel(view, -120, Centre());
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 10);

    GoTo(10, true);
    s().m_nScrollY = 0;
    SendWheel(view, 120, Centre());
    EXPECT_FALSE(PanRunning(view));
    EXPECT_EQ(s().m_nScrollY, 0);
    // Three notches in one event are one step.
    SendWheel(view, -360, Centre());
    EXPECT_EQ(s().m_nScrollY, 70);
    ASSERT_TRUE(WaitForPicture(view));
    SendWheel(view, 120, Centre());
    EXPECT_EQ(s().m_nScrollY, 0);
    ASSERT_TRUE(WaitForPicture(view));
}

TEST_F(ViewInput, RightClicksTurnBackOnTheLeftHalfAndOnOnTheRight) {
    const int vw = s().m_rcView.Width();
    const int y = view->height() / 2;
    ClickAt(view, QPoint(vw / 2 - 1, y), Qt::RightButton);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 8);
    ClickAt(view, QPoint(vw / 2, y), Qt::RightButton);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 10);
    {
        // Not while a display worker runs.
        std::lock_guard<std::mutex> rendering(view->m_displayLock);
        ASSERT_TRUE(view->StartDisplayWorker(2));
        ClickAt(view, QPoint(vw - 5, y), Qt::RightButton);
        EXPECT_EQ(s().m_nLeftPage.load(), 10);
    }
    ASSERT_TRUE(WaitForPicture(view));
}

// The second press of a double click neither restarts the click timer nor starts a drag.
TEST_F(ViewInput, ADoubleClickIsNoSecondPress) {
    TestClock clock;
    const QPoint at = Centre();
    SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, at);
    clock.now += 100;
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at);
    ASSERT_TRUE(WaitForPicture(view));
    ASSERT_NE(s().m_nZoom, 0);
    const PixelPoint scroll = Scroll();
    clock.now += 350;
    SendMouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, at);
    SendMouse(view, QEvent::MouseMove, Qt::LeftButton, at + QPoint(40, 40));
    EXPECT_FALSE(PanRunning(view));
    clock.now += 150;
    SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, at + QPoint(40, 40));
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_NE(s().m_nZoom, 0);
    EXPECT_EQ(Scroll().x, scroll.x);
    EXPECT_EQ(Scroll().y, scroll.y);
}

TEST_F(ViewInput, InputWaitsWhileAPageTurnOrAZoomRenders) {
    view->m_turn.m_bAnimate = 1;
    const QPoint at = Centre();
    {
        std::lock_guard<std::mutex> turning(view->m_displayLock);
        TypeKey(view, Qt::Key_PageDown);
        ASSERT_EQ(view->m_turn.m_bTurning.load(), 1);
        ASSERT_EQ(s().m_nLeftPage.load(), 12);
        ClickAt(view, at);
        ClickAt(view, QPoint(10, at.y()), Qt::RightButton);
        SendWheel(view, -120, at);
        TypeKey(view, Qt::Key_Home);
        TypeKey(view, Qt::Key_Plus);
        EXPECT_EQ(s().m_nLeftPage.load(), 12);
        EXPECT_EQ(s().m_nZoom, 0);
        // A size change waits for the turn's end.
        host.frame->resize(host.frame->width() + 120, host.frame->height() + 60);
        QApplication::processEvents();
        EXPECT_EQ(view->m_bResizePending.load(), 1);
        EXPECT_EQ(view->m_nResizeCount.load(), 0);
    }
    ASSERT_TRUE(WaitForPicture(view));
    Pump(20);
    EXPECT_EQ(view->m_bResizePending.load(), 0);
    EXPECT_GT(view->m_nResizeCount.load(), 0);
    view->m_turn.m_bAnimate = 0;

    {
        std::lock_guard<std::mutex> rendering(view->m_displayLock);
        TypeKey(view, Qt::Key_Plus);
        ASSERT_EQ(view->m_bInputReady.load(), 0);
        TypeKey(view, Qt::Key_Home);
        EXPECT_EQ(s().m_nLeftPage.load(), 12);
    }
    ASSERT_TRUE(WaitForPicture(view));
    TypeKey(view, Qt::Key_Home);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 0);
}

TEST_F(ViewInput, EnterZoomsAtTheMouse) {
    const PixelRect rect = s().m_rcView.Load();
    // The top third of the left half: the top left of the left page comes into view.
    QCursor::setPos(view->mapToGlobal(QPoint(rect.Width() / 8, rect.Height() / 8)));
    TypeKey(view, Qt::Key_Return);
    ASSERT_TRUE(WaitForPicture(view));
    ASSERT_EQ(s().m_bZoomed.load(), 1);
    EXPECT_EQ(s().m_nScrollX.load(), 0);
    EXPECT_EQ(s().m_nScrollY.load(), 0);
    TypeKey(view, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nZoom, 0);
}

// Enter with the mouse over the toolbar, the tree or the status bar: no
// click comes from there, and the zoom must still show a page, also on the
// first spread, whose left page is the blank one.
TEST_F(ViewInput, EnterWithTheMouseOffTheViewZoomsToAPage) {
    GoTo(0, false);
    const int w = view->width();
    const int h = view->height();
    const struct {
        const char* where;
        QPoint at;
    } cases[] = {
        {"toolbar, over the tree", QPoint(-100, -20)}, {"toolbar, over the left page", QPoint(w / 8, -20)},
        {"toolbar, over the right page", QPoint(w - 40, -20)}, {"tree", QPoint(-60, h / 2)},
        {"status bar", QPoint(w / 8, h + 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A click zoom and a click back to fit first, as the user made them.
        ClickAt(view, Centre());
        ASSERT_TRUE(WaitForPicture(view));
        ASSERT_NE(s().m_nZoom, 0);
        ClickAt(view, Centre());
        ASSERT_TRUE(WaitForPicture(view));
        ASSERT_EQ(s().m_nZoom, 0);

        QCursor::setPos(view->mapToGlobal(c.at));
        TypeKey(view, Qt::Key_Return);
        ASSERT_TRUE(WaitForPicture(view));
        ASSERT_NE(s().m_nZoom, 0);
        EXPECT_GE(s().m_nScrollX.load(), 0);
        EXPECT_LE(s().m_nScrollX.load(), s().m_nMaxScrollX);
        EXPECT_GE(s().m_nScrollY.load(), 0);
        EXPECT_LE(s().m_nScrollY.load(), s().m_nMaxScrollY);
        // Page 1 fills much of the pane; the blank page alone leaves 10 columns of it.
        const QImage painted = view->grab().toImage();
        int page = 0, all = 0;
        for (int y = 0; y < painted.height(); y += 8)
            for (int x = 0; x < painted.width(); x += 8, ++all)
                if (painted.pixelColor(x, y) != QColor(128, 128, 128)) ++page;
        EXPECT_GT(page, all / 4) << "scroll " << s().m_nScrollX << "," << s().m_nScrollY;
        // Enter off the view again: back to the fitted spread.
        TypeKey(view, Qt::Key_Return);
        ASSERT_TRUE(WaitForPicture(view));
        ASSERT_EQ(s().m_nZoom, 0);
    }
}

// A dialog closes on a key's press, and the release then reaches the view:
// a key let go there whose press it never saw does nothing.
TEST_F(ViewInput, AKeyPressedElsewhereDoesNothingWhenLetGoHere) {
    QCursor::setPos(view->mapToGlobal(Centre()));
    for (int key : {Qt::Key_Return, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Plus}) {
        SCOPED_TRACE(key);
        SendKey(view, QEvent::KeyRelease, key);
        EXPECT_FALSE(DisplayRunning(view));
        EXPECT_EQ(s().m_nLeftPage.load(), 10);
        EXPECT_EQ(s().m_bZoomed.load(), 0);
    }
    // A press seen before the focus left is let go elsewhere too.
    SendKey(view, QEvent::KeyPress, Qt::Key_PageDown);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(view, &focusOut);
    SendKey(view, QEvent::KeyRelease, Qt::Key_PageDown);
    EXPECT_EQ(s().m_nLeftPage.load(), 10);
    TypeKey(view, Qt::Key_PageDown);
    ASSERT_TRUE(WaitForPicture(view));
    EXPECT_EQ(s().m_nLeftPage.load(), 12);
}

TEST(ViewInputWithoutDocument, MouseAndWheelAreIgnoredAndKeysAskForADocument) {
    platform::ScriptedDialogs dialogs;
    HostedView host;
    CLumenpaneCtrlView* view = host.view;
    ClickAt(view, QPoint(100, 100));
    ClickAt(view, QPoint(100, 100), Qt::RightButton);
    SendWheel(view, 120, QPoint(100, 100));
    TypeKey(view, Qt::Key_Return);
    EXPECT_TRUE(dialogs.Messages().empty());
    TypeKey(view, Qt::Key_PageDown);
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"Please Open Djvu file"});
}

}  // namespace

namespace {

// While it lives, the pan worker's waits for the display lock last until no
// display worker is left: a pan started while a rendering waits for the
// lock then always comes after that rendering.
class PanAfterDisplay {
public:
    explicit PanAfterDisplay(View* view) {
        platform::SetClockForTesting(nullptr, [this, view](uint32_t ms) {
            const ThreadEntry* entry = view->m_threads.FindEntry(platform::WorkerThread::Current());
            if (entry && entry->pfnThread == &View::PanThread) {
                m_panWaiting = true;
                while (DisplayRunning(view)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
    }
    ~PanAfterDisplay() { platform::SetClockForTesting(nullptr, nullptr); }
    // A pan worker has found the display lock taken and waits.
    bool PanWaits() {
        for (int i = 0; i < 5000 && !m_panWaiting; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_panWaiting;
    }

private:
    std::atomic<bool> m_panWaiting{false};
};

}  // namespace

// A pan that comes right after a rendering started, which then renders at
// the moved scroll position, is not applied to its picture a second time:
// the picture shown is the one a fresh rendering at the final position gives.
TEST_F(ViewInput, APanRightAfterARenderingStartedIsAppliedOnce) {
    const struct {
        const char* name;
        std::function<void()> first;
        std::function<void()> pan;
    } cases[] = {
        {"a wheel notch after plus", [this] { TypeKey(view, Qt::Key_Plus); },
         [this] { SendWheel(view, -120, Centre()); }},
        {"up after shift left", [this] { view->OnShiftLeft(); }, [this] { TypeKey(view, Qt::Key_Up); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(10, true);
        PanAfterDisplay order(view);
        {
            // The rendering waits until both have come.
            std::lock_guard<std::mutex> busy(view->m_displayLock);
            c.first();
            ASSERT_TRUE(DisplayRunning(view));
            const PixelPoint before = Scroll();
            c.pan();
            ASSERT_TRUE(PanRunning(view));
            ASSERT_NE(Scroll().y, before.y);
            ASSERT_TRUE(order.PanWaits());
        }
        ASSERT_TRUE(WaitForPicture(view));
        RgbImage* shown = CopyShownImage(view);
        ASSERT_TRUE(view->StartDisplayWorker(2));
        ASSERT_TRUE(WaitForPicture(view));
        RgbImage* rendered = CopyShownImage(view);
        EXPECT_TRUE(SamePicture(shown, rendered));
        FreeRgbImage(shown);
        FreeRgbImage(rendered);
    }
}
