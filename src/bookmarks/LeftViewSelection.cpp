// Selecting a bookmark leads the page view to its page; the save keeps the tree through an open.

#include <cstdlib>

#include "platform/UiText.h"
#include "bookmarks/LeftView.h"
#include "resources/StringTable.h"
#include "bookmarks/TreeHost.h"

// The page is the number after the label's last '#', read as atoi reads it.
void CLeftView::OnSelChanged(QTreeWidgetItem* item) {
    if (!item || m_bRButtonPending) return;
    const std::string label = ToUi(item->text(0));
    if (label == kRootBookmarkLabel) return;
    const size_t hash = label.rfind('#');
    if (hash == std::string::npos) return;
    m_nSelectedPage = std::atoi(label.c_str() + hash + 1);

    if (m_pHost) m_pHost->GoToBookmarkPage(m_nSelectedPage);
}

namespace {

void CollectExpanded(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>& expanded) {
    if (item->isExpanded()) expanded.push_back(item);
    for (int i = 0; i < item->childCount(); ++i) CollectExpanded(item->child(i), expanded);
}

}  // namespace

void CLeftView::KeepBookmarksDuring(const std::function<void()>& work) {
    const int titleSeq = m_nTitleSeq;
    std::vector<QTreeWidgetItem*> expanded;
    QList<QTreeWidgetItem*> kept;
    {
        // Taking the items out must not look like a selection by the user.
        const QSignalBlocker blocker(this);
        for (int i = 0; i < topLevelItemCount(); ++i) CollectExpanded(topLevelItem(i), expanded);
        while (topLevelItemCount() > 0) kept.push_back(takeTopLevelItem(0));
    }
    work();
    const QSignalBlocker blocker(this);
    clear();
    addTopLevelItems(kept);
    for (QTreeWidgetItem* item : expanded) item->setExpanded(true);
    m_nTitleSeq = titleSeq;
}
