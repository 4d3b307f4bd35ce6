// The bookmark tree hosted without the main frame: the left page for a new
// bookmark and the jump to a selected bookmark's page come from its host.

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include <vector>

#include "bookmarks/LeftView.h"
#include "bookmarks/TreeHost.h"
#include "platform/UiText.h"

namespace {

struct RecordingTreeHost : TreeHost {
    int CurrentLeftPage() const override { return leftPage; }
    void GoToBookmarkPage(int page) override { jumps.push_back(page); }
    int leftPage = 0;
    std::vector<int> jumps;
};

TEST(TreeOnItsOwn, NewBookmarksAndSelectionsUseTheHostsPageView) {
    RecordingTreeHost host;
    CLeftView tree;
    tree.m_pHost = &host;
    tree.OnInitialUpdate();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_NE(root, nullptr);
    tree.m_hContextItem = tree.indexFromItem(root);

    // The blank page before page 1 gives page 1, a later spread its left page.
    tree.OnBookmarkAppend();
    host.leftPage = 7;
    tree.OnBookmarkAppend();
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(ToUi(root->child(0)->text(0)), "title-000 #1");
    EXPECT_EQ(ToUi(root->child(1)->text(0)), "title-001 #7");

    tree.OnSelChanged(root->child(1));
    tree.OnSelChanged(root);
    EXPECT_EQ(host.jumps, std::vector<int>{7});
    EXPECT_EQ(tree.m_nSelectedPage, 7);
}

TEST(TreeOnItsOwn, WithoutAHostABookmarkAimsAtPageOne) {
    CLeftView tree;
    tree.OnInitialUpdate();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    tree.m_hContextItem = tree.indexFromItem(root);
    tree.OnBookmarkAppend();
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(ToUi(root->child(0)->text(0)), "title-000 #1");
    tree.OnSelChanged(root->child(0));
    EXPECT_EQ(tree.m_nSelectedPage, 1);
}

}  // namespace
