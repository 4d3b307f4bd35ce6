// The tree to and from pre-order lists with child counts.

#include <gtest/gtest.h>

#include "bookmarks/LeftView.h"
#include "platform/ScriptedDialogs.h"

namespace {

// The tree drawn as text: "label(child,child)" per item, items separated by ','.
std::string Shape(const QTreeWidgetItem* item) {
    std::string text = CLeftView::ItemLabel(item);
    // A leaf gives its bare label, so "A1" never becomes "A1()" and the expected strings stay
    // short.
    if (item->childCount() == 0) return text;
    text += "(";
    for (int i = 0; i < item->childCount(); ++i) text += (i ? "," : "") + Shape(item->child(i));
    return text + ")";
}

std::string TreeShape(const CLeftView& view) {
    std::string text;
    // Top-level items are joined with '|', so a second root would show up as "My Bookmark|…", and
    // every expected shape rules that out.
    for (int i = 0; i < view.topLevelItemCount(); ++i) text += (i ? "|" : "") + Shape(view.topLevelItem(i));
    return text;
}

}  // namespace

TEST(BookmarkTree, RebuildsTheNestingThatTheChildCountsDescribe) {
    // Each record is {child count, text} in pre-order. In the first case A claims 2, so A1 and A2
    // go under it; A2 claims 1, so it takes A21; B then falls back under the root.
    const struct {
        std::vector<BOOKMARKITEM> records;
        const char* shape;
    } cases[] = {
        {{{2, "A"}, {0, "A1"}, {1, "A2"}, {0, "A21"}, {0, "B"}}, "My Bookmark(A(A1,A2(A21)),B)"},
        {{{0, "A"}, {0, "B"}, {0, "C"}}, "My Bookmark(A,B,C)"},
        {{{3, "A"}, {0, "A1"}}, "My Bookmark(A(A1))"},
        {{{1, "A"}, {0, "A1"}, {0, "X"}, {0, "Y"}}, "My Bookmark(A(A1),X,Y)"},
        {{{0, "A"}, {2, "B"}}, "My Bookmark(A,B)"},
        {{{-3, "A"}, {0, "B"}}, "My Bookmark(A,B)"},
        {{{1, "A"}, {1, "B"}, {1, "C"}, {0, "D"}, {0, "E"}}, "My Bookmark(A(B(C(D))),E)"},
        {{}, "My Bookmark"},
    };
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    // One view serves every case, so each insert must replace the previous tree rather than add to
    // it.
    for (const auto& c : cases) {
        view.InsertBookmarkToTreeCtrl(c.records);
        EXPECT_EQ(TreeShape(view), c.shape);
        // Each load leaves the root, and its first child when it has one, expanded.
        EXPECT_TRUE(view.topLevelItem(0)->isExpanded());
        if (view.topLevelItem(0)->childCount() > 0) {
            EXPECT_TRUE(view.topLevelItem(0)->child(0)->isExpanded());
        }
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST(BookmarkTree, FlatteningGivesThePreOrderListThatRebuildsTheSameTree) {
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    const std::vector<BOOKMARKITEM> records = {{2, "A #1"}, {0, "B #2"}, {1, "C #3"}, {0, "C1 #3"},
                                               {0, "D #4"}, {0, "Ünïcode #5"}};
    view.InsertBookmarkToTreeCtrl(records);
    std::vector<BOOKMARKITEM> list;
    ASSERT_EQ(view.CollectBookmarks(list), 0);
    ASSERT_EQ(list.size(), records.size() + 1);
    EXPECT_EQ(list[0].strText, "My Bookmark");
    // The root's count is its top-level children: A (which holds B and C, with C holding C1), D
    // and Ünïcode, making 3.
    EXPECT_EQ(list[0].nChild, 3);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(list[i + 1].nChild, records[i].nChild);
        EXPECT_EQ(list[i + 1].strText, records[i].strText);
    }
    const std::string shape = TreeShape(view);
    // The root is dropped first, since inserting takes records that hang under the existing root.
    view.InsertBookmarkToTreeCtrl(std::vector<BOOKMARKITEM>(list.begin() + 1, list.end()));
    EXPECT_EQ(TreeShape(view), shape);
}

TEST(BookmarkTree, ATreeWithoutBookmarksGivesNoList) {
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    std::vector<BOOKMARKITEM> list;
    // With only the root, collecting returns 1, leaves the list empty and shows one message.
    EXPECT_EQ(view.CollectBookmarks(list), 1);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"empty bookmark"});
    EXPECT_EQ(dialogs.Messages()[0].caption, "Quillfern");
}

TEST(BookmarkTree, ClearingAndLoadingLeaveOneRootAndRestartTheTitleNumbers) {
    platform::ScriptedDialogs dialogs;
    CLeftView view;
    view.OnInitialUpdate();
    // A second initial update still leaves exactly one root and a title sequence of 0.
    view.OnInitialUpdate();
    EXPECT_EQ(TreeShape(view), "My Bookmark");
    EXPECT_EQ(view.m_nTitleSeq, 0);

    const DOCBOOKMARK outline[] = {{1, "#1", "Intro"}, {0, "#-1", "Sub"}};
    view.LoadDocumentBookmarks(9, 0, 2, outline);
    // Each label is the outline entry's title and its url joined by a space.
    EXPECT_EQ(TreeShape(view), "My Bookmark(Intro #1(Sub #-1))");
    EXPECT_EQ(view.m_nPageCount, 9);
    EXPECT_EQ(view.m_nTitleSeq, 1);
    view.OnInitialUpdate();  // the framework's New and Open keep the tree
    EXPECT_EQ(TreeShape(view), "My Bookmark(Intro #1(Sub #-1))");

    // Setting 5 shows that a load resets the sequence to 1 rather than keeping the old value.
    view.m_nTitleSeq = 5;
    view.LoadDocumentBookmarks(4, 1, 2, outline);  // no outline: the records are not looked at
    EXPECT_EQ(TreeShape(view), "My Bookmark");
    EXPECT_EQ(view.m_nTitleSeq, 1);

    view.InsertBookmarkToTreeCtrl({{0, "X #1"}});
    view.m_nTitleSeq = 7;
    // Clearing keeps the root and resets the sequence to 1, not to the 0 of a fresh view.
    EXPECT_EQ(view.ClearBookmarkTree(), 0);
    EXPECT_EQ(TreeShape(view), "My Bookmark");
    EXPECT_EQ(view.m_nTitleSeq, 1);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST(BookmarkTree, BookmarksAreEditableAndTheRootIsNot) {
    CLeftView view;
    view.OnInitialUpdate();
    view.InsertBookmarkToTreeCtrl({{0, "A #1"}});
    // Only the root lacks the editable flag; bookmarks under it can be renamed in place.
    EXPECT_FALSE(view.topLevelItem(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(view.topLevelItem(0)->child(0)->flags() & Qt::ItemIsEditable);
}
