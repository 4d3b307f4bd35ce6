// Bookmark trees as deep or as large as a file says: refused beyond what the
// program can save or handle, and never taken apart by deep recursion.

#include <gtest/gtest.h>

#include "bookmarks/BookmarkLimits.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/OutlineText.h"
#include "platform/ScriptedDialogs.h"
#include "support/DjvuFixtures.h"

namespace {

// Nesting depth used for the largest cases; it is above both the 65535-bookmark count limit and
// the 1000-level depth limit named in the messages.
constexpr int kIssueDepth = 105000;

// A file of `count` bookmarks, each the only child of the one before.
std::string NestedFile(int count) {
    // Every line but the last has child count 1, so each bookmark holds the next and the last has
    // 0; count 3 gives "1 Level #1", "1 Level #1", "0 Level #1".
    std::string text = "<body>\n";
    for (int i = 0; i < count; ++i) text += (i + 1 < count ? "1" : "0") + std::string(" Level #1\n");
    return text + "</body>";
}

// `count` siblings, each with child count 0, all on one level.
std::string FlatFile(int count) {
    std::string text = "<body>\n";
    for (int i = 0; i < count; ++i) text += "0 Same #1\n";
    return text + "</body>";
}

// A non-zero return from CollectBookmarks gives an empty list; otherwise the records become
// OutlineEntry values that tests compare with ==.
std::vector<OutlineEntry> Entries(CLeftView& view) {
    std::vector<BOOKMARKITEM> list;
    if (view.CollectBookmarks(list)) return {};
    return EntriesOfList(list);
}

// Follows the first child down, counting steps until an item has no children: a root over a chain
// of 1000 gives 1000.
int Depth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (; item && item->childCount() > 0; item = item->child(0)) ++depth;
    return depth;
}

}  // namespace

// The deepest case is also above the count limit and gets the count message, while 60000 levels
// stay under 65535 bookmarks and get the depth message; each refused import must leave exactly one
// message.
TEST(BookmarkLimits, TooDeepOrTooLargeImportsAreRefusedAndTheTreeStays) {
    const std::string folder = fixtures::FreshTestFolder("bookmark-limits");
    const struct {
        const char* what;
        std::string content;
        std::string reason;
    } cases[] = {
        {"nested as deep as in the issue", NestedFile(kIssueDepth),
         "more than 65535 bookmarks: a DjVu outline holds at most 65535"},
        {"nested deep, but few enough to save", NestedFile(60000), "bookmarks nested deeper than 1000 levels"},
        {"one level too deep", NestedFile(kMaxBookmarkDepth + 1), "bookmarks nested deeper than 1000 levels"},
        {"one bookmark more than an outline holds", FlatFile(65536),
         "more than 65535 bookmarks: a DjVu outline holds at most 65535"},
    };
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    // A bookmark with one child, whose entries every refused import must leave equal.
    view.InsertBookmarkToTreeCtrl({{1, "Mine #1"}, {0, "Child #2"}});
    const std::vector<OutlineEntry> before = Entries(view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/limits.txt";
        fixtures::WriteFileBytes(path, c.content);
        dialogs.Clear();
        dialogs.AnswerFile(path);
        view.ImportBookmarkFile();
        EXPECT_EQ(dialogs.MessageTexts(),
                  std::vector<std::string>{"fail to read bookmark info from " + path + "\n" + c.reason});
        EXPECT_EQ(Entries(view), before);
    }

    // At the limit the import goes through, and the pane goes on working.
    const std::string path = folder + "/deepest.txt";
    // Exactly kMaxBookmarkDepth levels import without a message; ClearBookmarkTree must then
    // return 0 and leave the root childless.
    fixtures::WriteFileBytes(path, NestedFile(kMaxBookmarkDepth));
    dialogs.Clear();
    dialogs.AnswerFile(path);
    view.ImportBookmarkFile();
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_EQ(Depth(view.topLevelItem(0)), kMaxBookmarkDepth);
    EXPECT_EQ(view.ClearBookmarkTree(), 0);
    EXPECT_EQ(view.topLevelItem(0)->childCount(), 0);
}

TEST(BookmarkLimits, ADocumentOutlineTooDeepIsNotShownAndSaysWhy) {
    // Every record has one child except the last, made 0 below, giving a chain one level deeper
    // than the limit.
    std::vector<DOCBOOKMARK> records(kMaxBookmarkDepth + 1, DOCBOOKMARK{1, "#1", "Level"});
    records.back().nChild = 0;
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    view.InsertBookmarkToTreeCtrl({{0, "Of the document before #1"}});
    view.LoadDocumentBookmarks(3, 0, static_cast<int>(records.size()), records.data());
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"the outline of the document is not shown: "
                                                               "bookmarks nested deeper than 1000 levels"});
    // The earlier bookmark is gone too: a refused outline still leaves the root with no children.
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->childCount(), 0);

    // One record fewer puts the chain exactly at the limit, and the second last record becomes the
    // leaf; that outline loads silently.
    records.pop_back();
    records.back().nChild = 0;
    dialogs.Clear();
    view.LoadDocumentBookmarks(3, 0, static_cast<int>(records.size()), records.data());
    EXPECT_TRUE(dialogs.MessageTexts().empty());
    EXPECT_EQ(Depth(view.topLevelItem(0)), kMaxBookmarkDepth);
}

// A tree deeper than any import gives, as editing could make it: clearing,
// deleting a bookmark and destroying the pane take it apart without recursion.
TEST(BookmarkLimits, ATreeAsDeepAsTheIssuesIsClearedDeletedAndDestroyed) {
    // Created before the pane so that it outlives it and the final check also covers the pane's
    // destruction at the end of the inner block.
    platform::ScriptedDialogs dialogs;
    // Built apart and then hung under the root, which is quicker than item by item in the pane.
    auto build = [](CLeftView& view) {
        view.ClearBookmarkTree();
        auto* top = new QTreeWidgetItem(QStringList{"Level #1"});
        QTreeWidgetItem* item = top;
        for (int i = 1; i < kIssueDepth; ++i) item = new QTreeWidgetItem(item, QStringList{"Level #1"});
        view.topLevelItem(0)->addChild(top);
    };
    {
        CLeftView view;
        view.OnInitialUpdate();
        build(view);
        ASSERT_EQ(Depth(view.topLevelItem(0)), kIssueDepth);
        EXPECT_EQ(view.ClearBookmarkTree(), 0);
        EXPECT_EQ(view.topLevelItem(0)->childCount(), 0);

        build(view);
        QTreeWidgetItem* root = view.topLevelItem(0);
        // Deleting the chain's top through the context item must remove the whole chain below it.
        view.m_hContextItem = view.indexFromItem(root->child(0));
        view.OnBookmarkDelete();
        EXPECT_EQ(root->childCount(), 0);

        build(view);
        std::vector<BOOKMARKITEM> list;
        ASSERT_EQ(view.CollectBookmarks(list), 0);
        // The collected list has one record more than the chain because the root itself is
        // collected as well.
        EXPECT_EQ(list.size(), static_cast<size_t>(kIssueDepth) + 1);
    }
    EXPECT_TRUE(dialogs.MessageTexts().empty());
}
