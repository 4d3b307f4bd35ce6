/*
 * Builds the bookmark tree pane: its look, its single root, and the item operations that the
 * bookmark code uses to insert labels and walk the tree in pre-order. Labels pass between the code
 * page and Qt text through FromUi and ToUi. Icons come from m_imageList, which holds the one
 * folder icon set up at creation.
 */
#include "bookmarks/LeftView.h"

#include <QHeaderView>
#include <QStyle>

#include "bookmarks/BranchLineStyle.h"
#include "platform/UiText.h"
#include "platform/Dialogs.h"
#include "resources/Captions.h"

CLeftView::CLeftView(QWidget* parent) : QTreeWidget(parent) { OnCreate(); }

int CLeftView::OnCreate() {
    // Lines and expand buttons, none at the root level; labels edited in place.
    auto* style = new BranchLineStyle;
    // Parented to the view so that it is deleted with it, since setStyle does not take ownership
    // of the style.
    style->setParent(this);
    setStyle(style);
    setRootIsDecorated(false);
    setHeaderHidden(true);
    setColumnCount(1);
    // Labels are shown whole: the column is as wide as the widest label and
    // the pane scrolls sideways to it.
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_imageList = {QWidget::style()->standardIcon(QStyle::SP_DirIcon)};
    InstallLabelEditing();
    return 0;
}

void CLeftView::OnInitialUpdate() {
    if (topLevelItemCount() > 0) return;
    m_strRootNames[0] = kRootLabel;
    InsertRootItem(m_strRootNames[0], 0);
}

QTreeWidgetItem* CLeftView::InsertRootItem(const std::string& label, int image) {
    auto* item = new QTreeWidgetItem(QStringList{FromUi(label)});
    // An image index outside the list, such as -1, leaves the item without an icon.
    if (image >= 0 && image < static_cast<int>(m_imageList.size())) item->setIcon(0, m_imageList[image]);
    int place = 0;
    while (place < topLevelItemCount() && topLevelItem(place)->text(0) < item->text(0)) ++place;
    insertTopLevelItem(place, item);
    return item;
}

QTreeWidgetItem* CLeftView::InsertChildItem(const std::string& label, QTreeWidgetItem* parent) {
    if (!parent) return nullptr;
    auto* item = new QTreeWidgetItem(parent, QStringList{FromUi(label)});
    // Only children are made editable in place; the root keeps the default flags, which exclude
    // editing.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (!m_imageList.empty()) item->setIcon(0, m_imageList[0]);
    return item;
}

int CLeftView::GetChildCount(const QTreeWidgetItem* item) const { return item ? item->childCount() : 0; }

QTreeWidgetItem* CLeftView::GetNextItemAfterSubtree(QTreeWidgetItem* item) const {
    for (; item; item = item->parent()) {
        QTreeWidgetItem* parent = item->parent();
        const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
        // child and topLevelItem give null past the last item, so the loop climbs to the parent's
        // next sibling; the last child of the last top-level item yields null.
        QTreeWidgetItem* next = parent ? parent->child(index + 1) : topLevelItem(index + 1);
        if (next) return next;
    }
    return nullptr;
}

std::string CLeftView::ItemLabel(const QTreeWidgetItem* item) { return ToUi(item->text(0)); }

void CLeftView::ShowBookmarkMessage(const std::string& text) {
    platform::ShowAppMessage(text, kAppTitle, platform::MessageButtons::Ok, window());
}
