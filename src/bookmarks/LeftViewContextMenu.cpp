// The tree pane's context menu and its commands: append, delete, rename.

#include <QMenu>
#include <QMouseEvent>

#include <cstdio>

#include "platform/UiText.h"
#include "bookmarks/LeftView.h"
#include "resources/CommandIds.h"
#include "resources/MenuTable.h"
#include "bookmarks/TreeHost.h"

namespace {

// The left page of the spread shown, 0 while the blank page before page 1 is on the left.
int CurrentLeftPage(const CLeftView& tree) {
    return tree.m_pHost ? tree.m_pHost->CurrentLeftPage() : 0;
}

std::string DefaultLabel(int sequence, int leftPage) {
    char label[64];
    std::snprintf(label, sizeof label, "title-%03d #%d", sequence, leftPage < 1 ? 1 : leftPage);
    return label;
}

}  // namespace

// The right button only opens the menu: it does not make its item the
// selected one, so a left click on that item afterwards still selects it and
// leads the page view there.
void CLeftView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    OnRButtonDown(event->position().toPoint());
    event->accept();
}

void CLeftView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    OnCaptureChanged();
}

// While the press is pending, the selection change it causes does not move the page view.
void CLeftView::OnRButtonDown(const QPoint& point) {
    m_ptRButton = point;
    m_bRButtonPending = 1;
}

void CLeftView::OnCaptureChanged() {
    if (!m_bRButtonPending) return;
    m_bRButtonPending = 0;
    QTreeWidgetItem* item = itemAt(m_ptRButton);
    if (!item || item->text(0).isEmpty()) return;
    m_hContextItem = indexFromItem(item);
    const QPoint screen = viewport()->mapToGlobal(m_ptRButton);
    ShowContextMenu(screen.x(), screen.y());
}

void CLeftView::ShowContextMenu(int x, int y) {
    QMenu menu(this);
    for (int id : BookmarkContextMenu().items) {
        if (const CommandInfo* command = FindContextCommand(id))
            menu.addAction(QString::fromLatin1(command->text))->setData(id);
    }
    if (QAction* chosen = menu.exec(QPoint(x, y))) OnContextCommand(chosen->data().toInt());
}

void CLeftView::OnContextCommand(int id) {
    switch (id) {
    case ID_BOOKMARK_APPEND: OnBookmarkAppend(); break;
    case ID_BOOKMARK_DELETE: OnBookmarkDelete(); break;
    case ID_BOOKMARK_RENAME: OnBookmarkRename(); break;
    default: break;
    }
}

// A new last child of the context item, aimed at the spread's left page (page 1 before it), open for editing.
void CLeftView::OnBookmarkAppend() {
    QTreeWidgetItem* parent = itemFromIndex(m_hContextItem);
    if (!parent) return;
    const std::string label = DefaultLabel(m_nTitleSeq, CurrentLeftPage(*this));
    ++m_nTitleSeq;
    QTreeWidgetItem* item = InsertChildItem(label, parent);
    parent->setExpanded(true);
    if (item) editItem(item);
}

// A bookmark goes with its whole subtree, without a question; the root stays.
void CLeftView::OnBookmarkDelete() {
    QTreeWidgetItem* item = itemFromIndex(m_hContextItem);
    if (item && item->parent()) DeleteItemTree(item);
}

void CLeftView::OnBookmarkRename() {
    if (QTreeWidgetItem* item = itemFromIndex(m_hContextItem)) editItem(item);
}
