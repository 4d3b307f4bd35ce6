// Page moves through the real commands on documents of 1, 9 and 10 pages:
// the left page, the page-number box, the recorded turn and the zoom.

#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include <chrono>
#include <thread>

#include "AppFixture.h"
#include "app/FlipToolBar.h"
#include "app/MainFrame.h"
#include "bookmarks/LeftView.h"
#include "pageturn/PageTurn.h"
#include "platform/Clock.h"
#include "resources/CommandIds.h"
#include "viewer/LumenpaneCtrlView.h"

namespace {

// Run writes this into m_nTurnKind before each step, so a command that starts no turn leaves it
// there.
constexpr int kNoTurn = -1;
// Run sets the zoom to this before each step; a step with zoomReset must leave 0, any other must
// leave 150, so the value must not be 0.
constexpr int kZoomBefore = 150;
// A step that chooses an entry of the page-number box instead of a command.
constexpr int kChooseEntry = -2;

// One move and the state expected after it.
struct Step {
    int command;  // a command id, or kChooseEntry
    int entry;    // the entry chosen for kChooseEntry
    int left;     // L afterwards
    // Read from the combo's currentIndex, so it is 0-based.
    int box;      // the page-number box's selected entry afterwards
    int turn;     // the turn kind recorded, or kNoTurn
    bool zoomReset;
};

// Entry is -1 because only kChooseEntry steps read it.
Step Do(int command, int left, int box, int turn, bool zoomReset) { return {command, -1, left, box, turn, zoomReset}; }
// The turn is always kNoTurn because Run compares m_nTurnKind only for command steps; it still
// checks that m_bTurning stays 0.
Step Choose(int entry, int left, int box, bool zoomReset) { return {kChooseEntry, entry, left, box, kNoTurn, zoomReset}; }

const int kNext = ID_VIEW_NEXT_PAGE, kPrev = ID_VIEW_PREV_PAGE, kFirst = ID_VIEW_FIRST_PAGE, kLast = ID_VIEW_LAST_PAGE;
const int kShiftLeft = ID_VIEW_SHIFT_LEFT, kShiftRight = ID_VIEW_SHIFT_RIGHT;

struct Sequence {
    const char* name;
    int pages;
    std::vector<Step> steps;
};

// Each sequence opens its own document, which starts at left page 0. In "ten pages, next to the
// end", five kNext go 0, 2, 4, 6, 8, 10, each recording TURN_KIND_NEXT and resetting the zoom; the
// sixth kNext at 10 records no turn and keeps the zoom at 150.
const Sequence kSequences[] = {
    {"one page",
     1,
     {Do(kNext, 1, 0, TURN_KIND_NEXT, true), Do(kNext, 1, 0, kNoTurn, false), Do(kPrev, 1, 0, kNoTurn, false),
      Do(kFirst, 1, 0, kNoTurn, false), Do(kLast, 1, 0, kNoTurn, false), Do(kShiftRight, 0, 0, kNoTurn, false)}},
    {"ten pages, next to the end",
     10,
     {Do(kNext, 2, 1, TURN_KIND_NEXT, true), Do(kNext, 4, 3, TURN_KIND_NEXT, true),
      Do(kNext, 6, 5, TURN_KIND_NEXT, true), Do(kNext, 8, 7, TURN_KIND_NEXT, true),
      Do(kNext, 10, 9, TURN_KIND_NEXT, true), Do(kNext, 10, 9, kNoTurn, false), Do(kShiftLeft, 10, 9, kNoTurn, false),
      Do(kPrev, 8, 7, TURN_KIND_PREV, true), Do(kFirst, 0, 0, TURN_KIND_FIRST, true),
      Do(kPrev, 0, 0, kNoTurn, false), Do(kLast, 10, 9, TURN_KIND_LAST, true), Do(kLast, 10, 9, kNoTurn, false)}},
    {"ten pages, odd spreads",
     10,
     {Do(kShiftLeft, 1, 0, kNoTurn, false), Do(kNext, 3, 2, TURN_KIND_NEXT, true),
      Do(kFirst, 1, 0, TURN_KIND_FIRST, true), Do(kLast, 9, 9, TURN_KIND_LAST, true),
      Do(kNext, 10, 9, TURN_KIND_NEXT, true), Do(kShiftRight, 9, 8, kNoTurn, false),
      Do(kShiftRight, 8, 7, kNoTurn, false)}},
    {"nine pages",
     9,
     {Do(kLast, 8, 8, TURN_KIND_LAST, true), Do(kNext, 9, 8, TURN_KIND_NEXT, true), Do(kNext, 9, 8, kNoTurn, false),
      Do(kFirst, 1, 0, TURN_KIND_FIRST, true), Do(kShiftRight, 0, 0, kNoTurn, false),
      Do(kShiftRight, 0, 0, kNoTurn, false)}},
    {"ten pages, the page-number box",
     10,
     {Choose(4, 4, 3, false), Choose(1, 2, 1, false), Do(kShiftLeft, 3, 2, kNoTurn, false), Choose(4, 5, 4, false),
      Choose(9, 9, 9, true), Choose(0, 1, 0, true), Do(kShiftRight, 0, 0, kNoTurn, false), Choose(9, 10, 9, true),
      Choose(6, 6, 5, false), Choose(0, 0, 0, true)}},
};

// The program's clock and sleeps run twenty times faster: the sequences
// check where moves go, not how their page turns look.
class FastClock {
public:
    // The clock reads twenty times the real milliseconds since construction, and a sleep lasts 50
    // µs per asked millisecond: after 100 real ms the clock reads 2000, and a 40 ms sleep takes 2
    // ms.
    FastClock() {
        const auto start = std::chrono::steady_clock::now();
        platform::SetClockForTesting(
            [start] {
                const auto since = std::chrono::steady_clock::now() - start;
                return static_cast<uint32_t>(20 * std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
            },
            [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::microseconds(50 * ms)); });
    }
    // Empty functions are handed back when the fixture is destroyed, so the scaled clock lasts
    // only for this test.
    ~FastClock() { platform::SetClockForTesting({}, {}); }
};

class Navigation : public AppFixture {
protected:
    // As a member it is built before SetUp runs, so opening and every move already see the fast
    // clock.
    FastClock m_clock;
    void Open(int pages) {
        // An empty path means the document could not be made; the assertion stops here.
        const std::string path = MakeTestDocument(pages);
        ASSERT_FALSE(path.empty());
        OpenThroughMenu(path);
        ASSERT_TRUE(View()->m_state.m_bDocOpen);
        ASSERT_EQ(View()->m_state.m_nPageCount, pages);
    }

    void Run(const Step& step) {
        // A turn or render left by the previous step could otherwise overwrite the fields reset
        // below.
        ASSERT_TRUE(WaitForViewIdle(View()));
        CLumenpaneCtrlView* view = View();
        view->m_state.m_nZoom = kZoomBefore;
        view->m_turn.m_nTurnKind = kNoTurn;
        // -99 is no page, so the check below shows that the move itself recorded the page it
        // started from.
        view->m_turn.m_nPrevLeftPage = -99;
        view->m_turn.m_bTurning = 0;
        // A recorded turn must start from this page.
        const int leftBefore = view->m_state.m_nLeftPage;
        if (step.command == kChooseEntry) {
            QComboBox* box = Frame()->m_wndPageCombo;
            box->setCurrentIndex(step.entry);
            // setCurrentIndex alone emits no activated signal (Qt emits it only for user choices),
            // so the signal is emitted here as a user's choice would.
            emit box->activated(step.entry);
        } else {
            Frame()->CommandAction(step.command)->trigger();
        }
        // The box's jumps to the first or last spread run those commands with the animation off.
        if (step.command != kChooseEntry) {
            EXPECT_EQ(view->m_turn.m_nTurnKind.load(), step.turn);
        }
        if (step.turn == kNoTurn) {
            EXPECT_EQ(view->m_turn.m_bTurning.load(), 0);
        } else {
            // A turn's previous left page is the spread shown before the step.
            EXPECT_EQ(view->m_turn.m_nPrevLeftPage.load(), leftBefore);
            // Next and last count as forward, previous and first as backward.
            const bool forward = step.turn == TURN_KIND_NEXT || step.turn == TURN_KIND_LAST;
            EXPECT_EQ(view->m_turn.m_bForward.load(), forward ? 1 : 0);
            // Only an animated move leaves a turn for the display worker.
            EXPECT_EQ(view->m_turn.m_bTurning.load(), view->m_turn.m_bAnimate.load());
        }
        EXPECT_EQ(view->m_state.m_nLeftPage.load(), step.left);
        EXPECT_EQ(Frame()->m_wndPageCombo->currentIndex(), step.box);
        // Zoom 0 after a move that resets it; otherwise the 150 written above.
        EXPECT_EQ(view->m_state.m_nZoom, step.zoomReset ? 0 : kZoomBefore);
    }
};

}  // namespace

// All sequences run in one test, each Open replacing the document; no move of any sequence may
// show a message box.
TEST_F(Navigation, SequencesOfMovesGiveTheSpreadsOfTheTable) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        Open(sequence.pages);
        ASSERT_EQ(View()->m_state.m_nLeftPage.load(), 0);
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            Run(sequence.steps[i]);
        }
    }
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

// With the animation on and then off, an animated next to left 2 is followed by choosing entry 0;
// the box's jump to the first spread must start no turn and must leave m_bAnimate as it was set.
TEST_F(Navigation, TheBoxRunsTheFirstAndLastSpreadWithoutATurnAndKeepsTheAnimationSetting) {
    Open(10);
    for (int animate : {1, 0}) {
        View()->m_turn.m_bAnimate = animate;
        Run(Do(kNext, 2, 1, TURN_KIND_NEXT, true));
        View()->m_turn.m_bTurning = 0;
        Run(Choose(0, 0, 0, true));
        EXPECT_EQ(View()->m_turn.m_bTurning.load(), 0);
        EXPECT_EQ(View()->m_turn.m_bAnimate.load(), animate);
    }
}

// Setting the index from code emits no activated signal, so the spread stays at left 0 after the
// queued events run.
TEST_F(Navigation, ASelectionMadeByTheProgramDoesNotMoveTheSpread) {
    Open(10);
    Frame()->m_wndPageCombo->setCurrentIndex(6);
    QApplication::processEvents();
    EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 0);
}

// Right after the trigger the toolbar button is disabled while the menu action stays enabled; one
// event pass enables the button again.
TEST_F(Navigation, AButtonThatAMoveDisablesIsEnabledAgainWhenIdle) {
    Open(10);
    QWidget* next = Frame()->m_wndToolBar->ButtonWidget(ID_VIEW_NEXT_PAGE);
    Frame()->CommandAction(ID_VIEW_NEXT_PAGE)->trigger();
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(Frame()->CommandAction(ID_VIEW_NEXT_PAGE)->isEnabled()) << "the menu item stays enabled";
    QApplication::processEvents();
    EXPECT_TRUE(next->isEnabled());
}

// Each label carries its page after '#'. From one document, "Intro #5" goes to left 4 and entry 3,
// "End #10" to left 10 and entry 9, and "Far #99" and "Zero #0" to left 0 and entry 0.
TEST_F(Navigation, SelectingABookmarkGoesToItsSpreadThroughThePageBox) {
    Open(10);
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    struct Case {
        const char* label;
        int left;
        int box;
    };
    const Case cases[] = {{"Intro #5", 4, 3}, {"Far #99", 0, 0}, {"End #10", 10, 9}, {"Zero #0", 0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WaitForViewIdle(View()));
        QTreeWidgetItem* item = Tree()->InsertChildItem(c.label, root);
        Tree()->setCurrentItem(item);
        // atoi reads the digits after '#': "Intro #5" gives 5, "Far #99" gives 99.
        EXPECT_EQ(Tree()->m_nSelectedPage, std::atoi(std::strchr(c.label, '#') + 1)) << c.label;
        ASSERT_TRUE(WaitForViewIdle(View()));
        EXPECT_EQ(View()->m_state.m_nLeftPage.load(), c.left) << c.label;
        EXPECT_EQ(Frame()->m_wndPageCombo->currentIndex(), c.box) << c.label;
    }
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

// From both first spreads, left 0 and left 1, a label before page 1, zero, non-numeric or past
// page 10 must leave that left page and box entry 0.
TEST_F(Navigation, ABookmarkThatLeadsToNoPageLeavesTheFirstSpreadShownInTheBox) {
    Open(10);
    QTreeWidgetItem* root = Tree()->topLevelItem(0);
    for (int firstLeft : {0, 1}) {
        // A shift left from left 0 gives left 1, as the first step of "ten pages, odd spreads"
        // shows.
        if (firstLeft == 1) Frame()->CommandAction(kShiftLeft)->trigger();
        for (const char* label : {"Before #-1", "Zero #0", "Letters #abc", "Past #11"}) {
            SCOPED_TRACE(std::string(label) + " from L = " + std::to_string(firstLeft));
            ASSERT_TRUE(WaitForViewIdle(View()));
            Tree()->setCurrentItem(Tree()->InsertChildItem(label, root));
            ASSERT_TRUE(WaitForViewIdle(View()));
            EXPECT_EQ(View()->m_state.m_nLeftPage.load(), firstLeft);
            EXPECT_EQ(Frame()->m_wndPageCombo->currentIndex(), 0);
        }
    }
    EXPECT_TRUE(m_dialogs.Messages().empty());
}

// On a 10-page document, GoToPageFromTree(65541) returns 1 and leaves left 0, while
// AlignPageToSpread(65541) gives 10, the last spread's left page.
TEST_F(Navigation, PageNumbersAbove32767DoNotWrap) {
    Open(10);
    ASSERT_TRUE(WaitForViewIdle(View()));
    // 65541 as a 16-bit number would be page 5.
    EXPECT_EQ(View()->GoToPageFromTree(65541), 1);
    ASSERT_TRUE(WaitForViewIdle(View()));
    EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 0);
    EXPECT_EQ(View()->AlignPageToSpread(65541), 10);
}

// Fast is chosen before any document is open and its button shows checked; opening a one-page
// document sets the style back to rolling, turns the animation on and unchecks the button.
TEST_F(Navigation, OpeningADocumentSetsTheStyleBackToRolling) {
    CFlipToolBar* toolbar = Frame()->m_wndToolBar;
    toolbar->OnTurnStyle(ID_TURN_FAST);
    ASSERT_TRUE(toolbar->TurnStyleButton()->isChecked());
    Open(1);
    EXPECT_EQ(toolbar->m_nTurnStyle.load(), TURN_STYLE_ROLLING);
    EXPECT_EQ(View()->m_turn.m_bAnimate.load(), 1);
    EXPECT_FALSE(toolbar->TurnStyleButton()->isChecked());
}

TEST_F(Navigation, FileNewLeavesTheShownDocumentAsItIs) {
    // The title check relies on Open making the same path for nine pages as this call.
    const std::string path = MakeTestDocument(9);
    Open(9);
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "file://" + path + " - Quillfern");
    Frame()->CommandAction(ID_VIEW_SHIFT_LEFT)->trigger();
    ASSERT_TRUE(WaitForViewIdle(View()));

    // New only renames the window: the document, left page 1, the box's nine entries and entry 0
    // all stay.
    Frame()->OnCommand(ID_FILE_NEW);
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Untitled - Quillfern");
    EXPECT_TRUE(View()->m_state.m_bDocOpen);
    EXPECT_EQ(View()->m_state.m_nLeftPage.load(), 1);
    EXPECT_EQ(Frame()->m_wndPageCombo->count(), 9);
    EXPECT_EQ(Frame()->m_wndPageCombo->currentIndex(), 0);
}
