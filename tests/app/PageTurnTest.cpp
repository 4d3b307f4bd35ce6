// Page turns in the program: each style animates through the real commands
// and ends on the right spread with the right picture; turns from a zoomed
// spread and from the first spread; first and last pressed during a turn;
// an open during a turn, in a normal window and in a page pane 0 px wide;
// closing the window during a turn.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QSplitter>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "AppFixture.h"
#include "support/DjvuFixtures.h"
#include "support/FramePaints.h"
#include "app/MainFrame.h"
#include "pageturn/PageTurn.h"
#include "platform/AutoResetEvent.h"
#include "platform/Clock.h"
#include "platform/WorkerThread.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The turn's waits for its frames' paints last until the frame is painted or
// the wait is woken, so that none runs out on a busy machine; only a give-up
// far beyond the test's length ends them, and those are counted.
class PaintWaits {
public:
    PaintWaits() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        platform::AutoResetEvent::SetWaitForTesting([this, giveUp](platform::AutoResetEvent& event, unsigned) {
            std::unique_lock<std::mutex> lock(m_lock);
            ++m_standing;
            while (!event.TryTake()) {
                if (std::chrono::steady_clock::now() >= giveUp) {
                    --m_standing;
                    ++m_runOut;
                    return false;
                }
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                lock.lock();
            }
            --m_standing;
            return true;
        });
    }
    ~PaintWaits() { platform::AutoResetEvent::SetWaitForTesting({}); }
    PaintWaits(const PaintWaits&) = delete;
    PaintWaits& operator=(const PaintWaits&) = delete;

    // Until the turn waits for a frame that nothing will paint, as long as
    // no events are handled: a wait stands and no paint's signal is left for
    // it (one that is is given back); false at the give-up.
    bool UntilOneStands(platform::AutoResetEvent& paintDone) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < giveUp) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_standing > 0) {
                    if (!paintDone.TryTake()) return true;
                    paintDone.Set();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    int RunOut() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_runOut;
    }

private:
    // The waits under way and those that reached the give-up.
    std::mutex m_lock;
    int m_standing = 0;
    int m_runOut = 0;
};

// Whether the calling thread is a display worker that has been asked to stop.
bool StoppedDisplayWorker(CLumenpaneCtrlView* view) {
    ThreadEntry* self = view->m_threads.FindEntry(platform::WorkerThread::Current());
    return self && self->pfnThread == &CLumenpaneCtrlView::DisplayThread && self->bStop;
}

// The frames that a turn drives once its display worker has been asked to
// stop: a frame whose paint it waits for, or whose budget it sleeps out, after
// the request. The waits last as long as the real ones and are counted too.
class FramesAfterStop {
public:
    explicit FramesAfterStop(CLumenpaneCtrlView* view) : m_view(view) {
        platform::AutoResetEvent::SetWaitForTesting([this](platform::AutoResetEvent& event, unsigned ms) {
            Note(true);
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (!event.TryTake()) {
                if (std::chrono::steady_clock::now() >= end) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        });
        platform::SetClockForTesting({}, [this](uint32_t ms) {
            Note(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
    }
    ~FramesAfterStop() {
        platform::AutoResetEvent::SetWaitForTesting({});
        platform::SetClockForTesting({}, {});
    }
    FramesAfterStop(const FramesAfterStop&) = delete;
    FramesAfterStop& operator=(const FramesAfterStop&) = delete;

    std::set<int> Frames() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_frames;
    }
    int Waits() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_waits;
    }

private:
    void Note(bool wait) {
        const bool stopped = StoppedDisplayWorker(m_view);
        std::lock_guard<std::mutex> lock(m_lock);
        if (wait) ++m_waits;
        if (stopped && m_view->m_turn.m_bTurning == 1) m_frames.insert(m_view->m_turn.m_nFrame);
    }

    CLumenpaneCtrlView* m_view;
    std::mutex m_lock;
    std::set<int> m_frames;
    int m_waits = 0;
};

class PageTurns : public AppFixture {
protected:
    void Open(int pages = 10) { OpenPath(MakeTestDocument(pages)); }
    void OpenPath(const std::string& path) {
        ShowActiveFrame();
        ASSERT_FALSE(path.empty());
        OpenThroughMenu(path);
        ASSERT_TRUE(View()->m_state.m_bDocOpen);
    }
    void Command(int id) { Frame()->CommandAction(id)->trigger(); }
    void ChooseStyle(int style) { Frame()->OnCommand(ID_TURN_SMOOTH + style); }
    // The shown picture, compared by its bytes.
    std::string Shown() {
        std::lock_guard<std::mutex> lock(View()->m_state.m_shownLock);
        const RgbImage* image = View()->m_state.m_pShownImage;
        if (!IsUsableImage(image)) return std::string();
        return std::string(reinterpret_cast<const char*>(image->pData), 3 * size_t(image->nWidth) * image->nHeight);
    }
    // Starts a turn in `style`, lets its first frame be painted and closes
    // the program, at once or once the turn waits for a frame that no one
    // paints (no events are handled meanwhile): how many of the turn's waits
    // for a paint ran out instead of being woken, or -1 when no turn ran.
    int CloseDuringATurn(int style, bool onceItWaits) {
        if (!m_app) SetUp();
        Open();
        ChooseStyle(style);
        PaintWaits waits;
        {
            FramePaints paints(View());
            Command(ID_VIEW_NEXT_PAGE);
            QElapsedTimer giveUp;
            giveUp.start();
            while (paints.count == 0 && View()->m_turn.m_bTurning == 1 && giveUp.elapsed() < 90000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (View()->m_turn.m_bTurning != 1) {
            ADD_FAILURE() << "no turn ran";
            return -1;
        }
        if (onceItWaits && !waits.UntilOneStands(View()->m_turn.m_paintDone)) {
            ADD_FAILURE() << "the turn asked for no frame";
            return -1;
        }
        m_app->ExitInstance();
        m_app.reset();
        return waits.RunOut();
    }
    // The picture of the spread at `left` as a move without a turn shows it.
    std::string ShownWithoutTurn(int left) {
        ChooseStyle(TURN_STYLE_FAST);
        Command(left == View()->m_state.m_nPageCount ? ID_VIEW_LAST_PAGE : ID_VIEW_FIRST_PAGE);
        WaitForViewIdle(View());
        while (View()->m_state.m_nLeftPage < left) {
            Command(ID_VIEW_NEXT_PAGE);
            WaitForViewIdle(View());
        }
        return Shown();
    }
};

TEST_F(PageTurns, EveryStyleAnimatesAndEndsOnTheNewSpread) {
    Open();
    for (const int style : {TURN_STYLE_SMOOTH, TURN_STYLE_ROLLING, TURN_STYLE_NATURAL}) {
        SCOPED_TRACE(style);
        ChooseStyle(TURN_STYLE_FAST);
        Command(ID_VIEW_FIRST_PAGE);
        ASSERT_TRUE(WaitForViewIdle(View()));
        ChooseStyle(style);
        FramePaints paints(View());
        QElapsedTimer timer;
        timer.start();
        Command(ID_VIEW_NEXT_PAGE);
        ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1);
        ASSERT_TRUE(WaitForViewIdle(View()));
        EXPECT_GT(timer.elapsed(), 500) << "the turn takes its time";
        EXPECT_GE(paints.count, 5) << "frames in between reached the screen";
        EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0);
        EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 2);
        const std::string turned = Shown();
        EXPECT_FALSE(turned.empty());
        EXPECT_TRUE(turned == ShownWithoutTurn(2)) << "the picture after the turn is the spread's";
    }
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

TEST_F(PageTurns, ATurnFromAZoomedSpreadAndOneBackToTheFirstSpreadAnimate) {
    // Pages that a zoom step makes taller than the view.
    OpenPath(fixtures::SampleDocument("djvulibre-book-en.djvu"));
    ChooseStyle(TURN_STYLE_SMOOTH);
    Command(ID_VIEW_NEXT_PAGE);
    ASSERT_TRUE(WaitForViewIdle(View()));
    // Zoomed: the old spread keeps only its visible parts, of another size than the new one.
    for (int step = 0; step < 8 && !View()->m_state.m_bZoomed; ++step) {
        Command(ID_VIEW_ZOOM_IN);
        ASSERT_TRUE(WaitForViewIdle(View()));
    }
    ASSERT_EQ(View()->m_state.m_bZoomed.load(), 1);
    for (const int command : {ID_VIEW_NEXT_PAGE, ID_VIEW_FIRST_PAGE}) {
        FramePaints paints(View());
        Command(command);
        ASSERT_TRUE(WaitForViewIdle(View()));
        EXPECT_GE(paints.count, 5) << command;
        EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0);
    }
    EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 0);
    EXPECT_EQ(View()->m_state.m_bZoomed.load(), 0);
}

TEST_F(PageTurns, FirstAndLastDuringARunningTurnEndOnTheirSpread) {
    Open();
    ChooseStyle(TURN_STYLE_ROLLING);
    const int moves[][2] = {{ID_VIEW_LAST_PAGE, 10}, {ID_VIEW_FIRST_PAGE, 0}};
    for (const auto& move : moves) {
        Command(ID_VIEW_NEXT_PAGE);
        Pump(200);
        ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1) << "the turn runs";
        Command(move[0]);
        ASSERT_TRUE(WaitForViewIdle(View()));
        EXPECT_EQ(View()->m_state.m_nLeftPage.load(), move[1]);
        EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0);
        const std::string shown = Shown();
        EXPECT_TRUE(shown == ShownWithoutTurn(move[1]));
        ChooseStyle(TURN_STYLE_ROLLING);
        if (move[1] == 10) {
            Command(ID_VIEW_FIRST_PAGE);
            ASSERT_TRUE(WaitForViewIdle(View()));
        }
    }
}

TEST_F(PageTurns, AStyleChosenDuringATurnIsDroppedAndOneChosenAfterItTakesEffect) {
    Open();
    ChooseStyle(TURN_STYLE_ROLLING);
    Command(ID_VIEW_NEXT_PAGE);
    Pump(100);
    ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1);
    ChooseStyle(TURN_STYLE_FAST);
    EXPECT_EQ(Frame()->TurnStyle(), TURN_STYLE_ROLLING);
    EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 1);
    ASSERT_TRUE(WaitForViewIdle(View()));
    ChooseStyle(TURN_STYLE_FAST);
    EXPECT_EQ(Frame()->TurnStyle(), TURN_STYLE_FAST);
    Command(ID_VIEW_NEXT_PAGE);
    EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0) << "the next move is not animated";
    ASSERT_TRUE(WaitForViewIdle(View()));
    EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 4);
}

// A turn whose display worker is stopped before it could run it must not
// leave the view painting the background and the style menu refusing.
TEST_F(PageTurns, ATurnWhoseWorkerIsStoppedBeforeItRunsIsDropped) {
    Open();
    ChooseStyle(TURN_STYLE_ROLLING);
    const std::string before = Shown();
    {
        std::lock_guard<std::mutex> busy(View()->m_displayLock);
        Command(ID_VIEW_NEXT_PAGE);
        ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1);
        View()->m_threads.RequestStop(&CLumenpaneCtrlView::DisplayThread);
    }
    ASSERT_TRUE(WaitForViewIdle(View()));
    Pump(20);
    EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0);
    EXPECT_EQ(Shown(), before) << "the spread shown before the move stays";
    QImage painted = View()->grab().toImage();
    EXPECT_NE(painted.pixelColor(painted.width() / 2, painted.height() / 2), QColor(128, 128, 128));
    ChooseStyle(TURN_STYLE_NATURAL);
    EXPECT_EQ(Frame()->TurnStyle(), TURN_STYLE_NATURAL);
}

TEST_F(PageTurns, ASizeChangeHeldBackDuringATurnIsReplayedAfterIt) {
    Open();
    ChooseStyle(TURN_STYLE_SMOOTH);
    Command(ID_VIEW_NEXT_PAGE);
    Pump(100);
    ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1);
    const int heightBefore = View()->m_state.m_nDisplayHeight;
    Frame()->resize(Frame()->width() + 120, Frame()->height() + 60);
    QApplication::processEvents();
    EXPECT_EQ(View()->m_bResizePending.load(), 1);
    EXPECT_EQ(View()->m_nResizeCount.load(), 0);
    EXPECT_EQ(View()->m_state.m_nDisplayHeight.load(), heightBefore);
    // The size handling runs once the turn has ended, and its resize worker
    // (a worker the idle wait waits for) renders the new size.
    ASSERT_TRUE(WaitForViewIdle(View()));
    Pump(50);
    EXPECT_EQ(View()->m_bResizePending.load(), 0);
    ASSERT_TRUE(WaitForViewIdle(View()));
    EXPECT_GT(View()->m_state.m_nDisplayHeight.load(), heightBefore);
    EXPECT_EQ(View()->m_nResizeCount.load(), 0);
    std::lock_guard<std::mutex> lock(View()->m_state.m_shownLock);
    const RgbImage* shown = View()->m_state.m_pShownImage;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->nWidth, 2 * View()->m_state.m_nDisplayWidth);
    EXPECT_EQ(shown->nHeight, View()->m_state.m_nDisplayHeight);
}

// An open made while a Rolling turn runs stops the display worker, and the
// turn ends at its next frame rather than running on for a second or, in a
// page pane that cannot paint, for half a minute of waits that no paint ends.
TEST_F(PageTurns, AnOpenDuringATurnEndsItAtItsNextFrame) {
    for (const bool zeroWide : {false, true}) {
        SCOPED_TRACE(zeroWide ? "page pane 0 px wide" : "normal window");
        Frame()->resize(1000, 700);
        Frame()->m_wndSplitter->setSizes({205, 795});
        Open();
        ChooseStyle(TURN_STYLE_ROLLING);
        if (zeroWide) {
            // The tree pane widened, and its size change rendered, before the turn.
            Frame()->m_wndSplitter->setSizes({518, 482});
            ASSERT_TRUE(WaitForViewIdle(View()));
        }
        FramesAfterStop frames(View());
        Command(ID_VIEW_NEXT_PAGE);
        ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1);
        if (zeroWide) {
            // As the user does it: the window made small while the turn runs.
            Frame()->resize(258, 176);
            QApplication::processEvents();
            ASSERT_EQ(View()->width(), 0);
        }
        QElapsedTimer giveUp;
        giveUp.start();
        while (View()->m_turn.m_nFrame < 4 && View()->m_turn.m_bTurning == 1 && giveUp.elapsed() < 90000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(View()->m_turn.m_bTurning.load(), 1) << "the turn still runs";

        OpenThroughMenu(MakeTestDocument(6));
        EXPECT_LE(frames.Frames().size(), 1u) << "frames driven after the stop: " << frames.Frames().size();
        EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0);
        EXPECT_EQ(View()->m_turn.m_nFrame.load(), -1);
        EXPECT_EQ(View()->m_state.m_nPageCount.load(), 6) << "the other document is open";
        if (zeroWide) {
            EXPECT_EQ(frames.Waits(), 0) << "a pane that cannot paint is not waited for";
        }
    }
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

// The close during a turn ends it: a frame asked for after the close would
// never be painted, and its wait would run out.
TEST_F(PageTurns, ClosingTheWindowDuringATurnEndsItWithoutAWaitRunningOut) {
    for (const int style : {TURN_STYLE_ROLLING, TURN_STYLE_NATURAL}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(CloseDuringATurn(style, false), 0);
        EXPECT_TRUE(m_dialogs.Messages().empty());
    }
}

}  // namespace

namespace {

// The picture of page `page` as the view renders it whole at w x h, by its bytes.
std::string PageBytes(CLumenpaneCtrlView* view, int page, int w, int h) {
    RgbImage* image = view->GetPageSubImage(page, w, h, 0, 0, w, h);
    std::string bytes = image ? std::string(reinterpret_cast<const char*>(image->pData), 3 * size_t(w) * h) : "";
    FreeRgbImage(image);
    return bytes;
}

std::string SlotBytes(const RgbImage* slot) {
    if (!IsUsableImage(slot)) return std::string();
    return std::string(reinterpret_cast<const char*>(slot->pData), 3 * size_t(slot->nWidth) * slot->nHeight);
}

}  // namespace

// Next from the last spread of an odd document moves by one page: the turn
// starts from the spread that was on the screen, rendered again at the
// fitted size when it was zoomed.
TEST_F(PageTurns, AZoomedOnePageStepTurnsTheSpreadThatWasShown) {
    // Pages that a zoom step makes taller than the view.
    fixtures::DjvuDocRecipe recipe;
    recipe.pages = 5;
    recipe.width = 1200;
    recipe.height = 1600;
    const std::string path = fixtures::FreshTestFolder("one-page-step") + "/five.djvu";
    ASSERT_TRUE(fixtures::MakeDjvuDocument(path, recipe));
    OpenPath(path);
    ChooseStyle(TURN_STYLE_FAST);
    Command(ID_VIEW_LAST_PAGE);
    ASSERT_TRUE(WaitForViewIdle(View()));
    ASSERT_EQ(View()->m_state.m_nLeftPage.load(), 4);
    for (int step = 0; step < 8 && !View()->m_state.m_bZoomed; ++step) {
        Command(ID_VIEW_ZOOM_IN);
        ASSERT_TRUE(WaitForViewIdle(View()));
    }
    ASSERT_EQ(View()->m_state.m_bZoomed.load(), 1);

    ChooseStyle(TURN_STYLE_SMOOTH);
    FramePaints paints(View());
    Command(ID_VIEW_NEXT_PAGE);
    ASSERT_TRUE(WaitForViewIdle(View()));
    EXPECT_GE(paints.count, 5);
    EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 5);
    // The old spread's slots of a forward turn: pages 4 and 5, not 3 and 4.
    std::lock_guard<std::mutex> lock(View()->m_turn.m_frameLock);
    const RgbImage* oldLeft = View()->m_turn.m_apPage[0];
    ASSERT_TRUE(IsUsableImage(oldLeft));
    const int w = oldLeft->nWidth;
    const int h = oldLeft->nHeight;
    EXPECT_EQ(w, View()->m_state.m_nDisplayWidth.load());
    EXPECT_TRUE(SlotBytes(oldLeft) == PageBytes(View(), 4, w, h)) << "page 4 on the left";
    EXPECT_FALSE(SlotBytes(oldLeft) == PageBytes(View(), 3, w, h));
    EXPECT_TRUE(SlotBytes(View()->m_turn.m_apPage[1]) == PageBytes(View(), 5, w, h)) << "page 5 on the right";
}

// The window closes while a turn waits for a frame that it will never
// paint: the close wakes that wait instead of letting it run out.
TEST_F(PageTurns, ClosingWhileATurnWaitsForItsPaintWakesTheWait) {
    for (const int style : {TURN_STYLE_SMOOTH, TURN_STYLE_ROLLING, TURN_STYLE_NATURAL}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(CloseDuringATurn(style, true), 0);
        EXPECT_TRUE(m_dialogs.Messages().empty());
    }
}
