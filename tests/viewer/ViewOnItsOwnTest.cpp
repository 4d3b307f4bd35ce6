// The page view hosted without the main frame: everything it asks of its
// window goes through the host it was given, and a view without one still works.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewHarness.h"
#include "pageturn/PageTurn.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "platform/WorkerThread.h"
#include "support/DjvuFixtures.h"
#include "viewer/ViewHost.h"

namespace {

struct RecordingHost : ViewHost {
    int TurnStyle() const override { return style; }
    void FillPageBox(int pageCount) override {
        calls.push_back("fill " + std::to_string(pageCount));
        entry = 0;
    }
    void SelectPageEntry(int e) override { entry = e; }
    int SelectedPageEntry() const override { return entry; }
    void PostPageSelection() override { calls.push_back("post " + std::to_string(entry)); }
    void EnableToolbarButton(int, bool) override {}
    void ResetTurnStyle() override {
        style = TURN_STYLE_ROLLING;
        calls.push_back("reset style");
    }
    void ShowDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK*) override {
        calls.push_back("bookmarks " + std::to_string(pageCount) + " " + std::to_string(noOutline) + " " +
                        std::to_string(count));
    }
    int SelectedBookmarkPage() const override { return -1; }
    void ClearSelectedBookmarkPage() override {}
    bool TreeHasKeyboard() const override { return false; }
    void SetDocumentTitle(const std::string& location) override { calls.push_back("title " + location); }
    void PassSetCursor(QWidget*, int, int) override {}

    int style = TURN_STYLE_SMOOTH;
    int entry = -1;
    std::vector<std::string> calls;
};

// A document of a few pages and two bookmarks, and a shown view with a recording host.
class ViewWithRecordingHost : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::DjvuDocRecipe doc;
        doc.pages = 5;
        doc.outline = "(bookmarks (\"A\" \"#2\") (\"B\" \"#4\"))";
        ASSERT_TRUE(fixtures::MakeDjvuDocument(path, doc));
        view.m_pFrame = &host;
        view.resize(800, 600);
        view.show();
    }

    const std::string path = fixtures::FreshTestFolder("view-alone") + "/five.djvu";
    RecordingHost host;
    CLumenpaneCtrlView view;
};

TEST_F(ViewWithRecordingHost, AnOpenTellsItsHostWhatTheFrameWouldShow) {
    ASSERT_EQ(view.OpenLocalFile(path), 0);
    ASSERT_TRUE(WaitForPicture(&view));
    const std::vector<std::string> expected = {"bookmarks 5 0 2", "fill 5", "reset style", "title file://" + path};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(view.m_turn.m_pFrame, static_cast<TurnHost*>(&host));

    // A bookmark's page goes through the page-number box of the host.
    host.calls.clear();
    EXPECT_EQ(view.GoToPageFromTree(4), 1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"post 3"});
    view.OnDestroy();
}

// An open that fails once the document is read still shows that document's
// bookmarks and page numbers, never the previous document's.
TEST_F(ViewWithRecordingHost, AnOpenThatFailsLateStillShowsTheDocumentInTheFrame) {
    platform::ScriptedDialogs dialogs;
    // No room for the open's decode worker.
    FillRegistry(&view);
    EXPECT_EQ(view.OpenLocalFile(path), 1);
    const std::vector<std::string> expected = {"bookmarks 5 0 2", "fill 5"};
    EXPECT_EQ(host.calls, expected);
    EmptyRegistry(&view);
    view.OnDestroy();
}

TEST(ViewOnItsOwn, WithoutAHostTheViewOpensAndMoves) {
    const std::string folder = fixtures::FreshTestFolder("view-no-host");
    const std::string path = folder + "/six.djvu";
    fixtures::DjvuDocRecipe doc;
    doc.pages = 6;
    ASSERT_TRUE(fixtures::MakeDjvuDocument(path, doc));

    CLumenpaneCtrlView view;
    view.resize(800, 600);
    view.show();
    ASSERT_EQ(view.OpenLocalFile(path), 0);
    ASSERT_TRUE(WaitForPicture(&view));
    view.OnNextPage();
    ASSERT_TRUE(WaitForPicture(&view));
    EXPECT_EQ(view.m_state.m_nLeftPage.load(), 2);
    EXPECT_EQ(view.GoToPageFromTree(4), 0);
    view.OnDestroy();
}

}  // namespace
