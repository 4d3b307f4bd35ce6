// The tree to and from pre-order lists in which every element carries its
// number of direct children, the form the document outline uses as well.

#include <new>
#include <utility>

#include "bookmarks/LeftView.h"

int CLeftView::CollectBookmarks(std::vector<BOOKMARKITEM>& list) {
    list.clear();
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root || root->childCount() == 0) {
        ShowBookmarkMessage("empty bookmark");
        return 1;
    }
    try {
        for (QTreeWidgetItem* item = root; item;) {
            list.push_back(BOOKMARKITEM{GetChildCount(item), ItemLabel(item)});
            item = item->childCount() > 0 ? item->child(0) : GetNextItemAfterSubtree(item);
        }
    } catch (const std::bad_alloc&) {
        list.clear();
        ShowBookmarkMessage("fail to malloc for pBookmark");
        return 1;
    }
    return 0;
}

int CLeftView::ClearBookmarkTree() {
    clear();
    m_strRootNames[0] = kRootLabel;
    InsertRootItem(m_strRootNames[0], 0);
    m_nTitleSeq = 1;
    return 0;
}

// Each record goes under the current parent; a record with children becomes
// the parent of the records it claims, and a level whose records are all
// there hands back to the level above. Counts that do not fit the list are
// harmless: open levels stay short, and surplus records rise to the top.
template <typename Record, typename LabelOf>
void CLeftView::RebuildTree(int count, const Record* records, LabelOf labelOf) {
    ClearBookmarkTree();
    QTreeWidgetItem* root = topLevelItem(0);
    std::vector<std::pair<QTreeWidgetItem*, int>> openLevels;  // parent above, records it still expects
    QTreeWidgetItem* parent = root;
    int remaining = 0;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = InsertChildItem(labelOf(records[i]), parent);
        if (!openLevels.empty() && --remaining == 0) {
            std::tie(parent, remaining) = openLevels.back();
            openLevels.pop_back();
        }
        if (records[i].nChild > 0) {
            openLevels.emplace_back(parent, remaining);
            parent = item;
            remaining = records[i].nChild;
        }
    }
    root->setExpanded(true);
    if (root->childCount() > 0) root->child(0)->setExpanded(true);
}

void CLeftView::InsertBookmarkToTreeCtrl(const std::vector<BOOKMARKITEM>& records) {
    RebuildTree(static_cast<int>(records.size()), records.data(),
                [](const BOOKMARKITEM& record) { return record.strText; });
}

void CLeftView::InsertBookmarkToTreeCtrl(int count, const DOCBOOKMARK* records) {
    RebuildTree(records ? count : 0, records,
                [](const DOCBOOKMARK& record) { return record.strTitle + " " + record.strUrl; });
}

int CLeftView::LoadDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK* records) {
    m_nPageCount = pageCount;
    if (noOutline == 1)
        ClearBookmarkTree();
    else
        InsertBookmarkToTreeCtrl(count, records);
    return 0;
}
