// Removing items without recursion: the tree widget's item destructor
// deletes the children recursively, so a deep tree is taken apart leaf by
// leaf before any item is deleted with children.

#include "bookmarks/LeftView.h"

namespace {

// `top` belongs to no tree and no parent. Each step deletes the last child of
// a leaf's parent, which the widget does without walking or searching.
void DeleteDetachedItem(QTreeWidgetItem* top) {
    QTreeWidgetItem* item = top;
    while (item) {
        if (item->childCount() > 0) {
            item = item->child(item->childCount() - 1);
            continue;
        }
        QTreeWidgetItem* parent = item->parent();
        if (parent) parent->takeChild(parent->childCount() - 1);
        delete item;
        item = parent;
    }
}

}  // namespace

void CLeftView::DeleteItemTree(QTreeWidgetItem* item) {
    if (!item) return;
    QTreeWidgetItem* parent = item->parent();
    QTreeWidgetItem* detached = parent ? parent->takeChild(parent->indexOfChild(item))
                                       : takeTopLevelItem(indexOfTopLevelItem(item));
    DeleteDetachedItem(detached ? detached : item);
}

void CLeftView::RemoveAllItems() {
    while (topLevelItemCount() > 0) DeleteItemTree(topLevelItem(topLevelItemCount() - 1));
}

CLeftView::~CLeftView() {
    // The pane's own handlers are not told of items leaving while it goes.
    blockSignals(true);
    RemoveAllItems();
}
