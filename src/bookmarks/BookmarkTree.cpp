// The tree to and from pre-order lists in which every element carries its
// number of direct children, the form the document outline uses as well.

#include <new>
#include <utility>

#include "bookmarks/BookmarkLimits.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/MessageText.h"
#include "bookmarks/PreorderLevels.h"

namespace {

// An item made from an outline entry of the document carries the entry as the
// document stored it, with the label the item was given: while the label is
// the same, the entry is saved as it was read.
enum StoredEntryRole { kLoadedLabelRole = Qt::UserRole, kStoredTitleRole, kStoredUrlRole };

void KeepStoredEntry(QTreeWidgetItem* item, const StoredOutlineEntry& stored) {
    item->setData(0, kLoadedLabelRole, item->text(0));
    item->setData(0, kStoredTitleRole, QByteArray::fromStdString(stored.title));
    item->setData(0, kStoredUrlRole, QByteArray::fromStdString(stored.url));
}

std::optional<StoredOutlineEntry> StoredEntryOfUnchanged(const QTreeWidgetItem* item) {
    const QVariant loaded = item->data(0, kLoadedLabelRole);
    if (!loaded.isValid() || loaded.toString() != item->text(0)) return std::nullopt;
    return StoredOutlineEntry{item->data(0, kStoredTitleRole).toByteArray().toStdString(),
                              item->data(0, kStoredUrlRole).toByteArray().toStdString()};
}

}  // namespace

int CLeftView::CollectBookmarks(std::vector<BOOKMARKITEM>& list) {
    list.clear();
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root || root->childCount() == 0) {
        ShowBookmarkMessage("empty bookmark");
        return 1;
    }
    // Pre-order with a stack of the next child to visit on each open level, so
    // that every item is visited once however long a level is.
    try {
        list.push_back(BOOKMARKITEM{GetChildCount(root), ItemLabel(root)});
        std::vector<std::pair<QTreeWidgetItem*, int>> open{{root, 0}};
        while (!open.empty()) {
            auto& [parent, next] = open.back();
            if (next == parent->childCount()) {
                open.pop_back();
                continue;
            }
            QTreeWidgetItem* item = parent->child(next++);
            list.push_back(BOOKMARKITEM{GetChildCount(item), ItemLabel(item), StoredEntryOfUnchanged(item)});
            if (item->childCount() > 0) open.emplace_back(item, 0);
        }
    } catch (const std::bad_alloc&) {
        list.clear();
        ShowBookmarkMessage("fail to malloc for pBookmark");
        return 1;
    }
    return 0;
}

int CLeftView::ClearBookmarkTree() {
    RemoveAllItems();
    m_strRootNames[0] = kRootLabel;
    InsertRootItem(m_strRootNames[0], 0);
    m_nTitleSeq = 1;
    return 0;
}

// Each record goes under the current parent, as PreorderLevels places it.
// The records are placed under a holder outside the widget, and its items
// handed to the root in one step: the widget then lays out its rows once
// instead of once per item.
template <typename Record, typename LabelOf>
void CLeftView::RebuildTree(int count, const Record* records, LabelOf labelOf) {
    ClearBookmarkTree();
    QTreeWidgetItem* root = topLevelItem(0);
    QTreeWidgetItem holder;
    PreorderLevels<QTreeWidgetItem*> levels(&holder);
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = InsertChildItem(labelOf(records[i]), levels.parent());
        if (records[i].stored) KeepStoredEntry(item, *records[i].stored);
        levels.Placed(item, records[i].nChild);
    }
    root->addChildren(holder.takeChildren());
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
    // The tree holds the open document's bookmarks or none, never another document's.
    const std::string refusal = noOutline == 1 || !records ? std::string() : RefusalOfBookmarkList(count, records);
    if (noOutline == 1 || !refusal.empty())
        ClearBookmarkTree();
    else
        InsertBookmarkToTreeCtrl(count, records);
    if (!refusal.empty()) ShowBookmarkMessage("the outline of the document is not shown: " + refusal);
    return 0;
}
