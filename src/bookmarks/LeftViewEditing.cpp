// Editing labels in place, and the tree's pictures.

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <limits>

#include "bookmarks/BookmarkLimits.h"
#include "bookmarks/LeftView.h"
#include "bookmarks/ShownLabel.h"
#include "platform/UiText.h"
#include "resources/Artwork.h"
#include "resources/CommandIds.h"

namespace {

constexpr int kTreeImageSize = 16;
const QRgb kTreeImageKey = qRgb(255, 0, 255);

// Draws and measures each label as ShownLabel cuts it, so that the column's
// sizing and the painting do work bounded by the screen, not by the label;
// edits the whole label, and applies the edit however it ends: Enter, the
// editor losing the focus, and Esc too, which the toolkit would take as a cancel.
class LabelDelegate : public QStyledItemDelegate {
public:
    explicit LabelDelegate(CLeftView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // The edit box holds the whole label: the toolkit's own cuts a text at
    // 32,767 characters, and ending the edit, even with Esc, would cut the label.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(std::numeric_limits<int>::max());
        return editor;
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = ShownLabel(option->text);
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) m_tree->OnEndLabelEdit(m_tree->itemFromIndex(index), line->text());
    }

private:
    CLeftView* m_tree;
};

}  // namespace

// Called while the pane is created, before any item is inserted.
void CLeftView::InstallLabelEditing() {
    setItemDelegate(new LabelDelegate(this));
    // The context menu opens from the right press and release, over an item only.
    setContextMenuPolicy(Qt::PreventContextMenu);

    const QImage strip = LoadBitmapResource(IDB_BOOKMARK_TREE);
    if (!strip.isNull()) {
        const QPixmap masked = MaskedPixmap(strip, kTreeImageKey);
        m_imageList.clear();
        for (int x = 0; x + kTreeImageSize <= strip.width(); x += kTreeImageSize)
            m_imageList.emplace_back(masked.copy(x, 0, kTreeImageSize, kTreeImageSize));
        setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    }
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { OnSelChanged(current); });
}

bool CLeftView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item || OnBeginLabelEdit(item)) return false;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return QTreeWidget::edit(index, trigger, event);
}

// The root is not a bookmark and keeps its label.
bool CLeftView::OnBeginLabelEdit(QTreeWidgetItem* item) { return item->parent() == nullptr; }

// Any non-empty text is taken as it is, with or without a page; an empty one keeps the old label,
// and so does one whose title or target no outline could hold, saying why.
void CLeftView::OnEndLabelEdit(QTreeWidgetItem* item, const QString& editText) {
    if (!item || editText.isEmpty()) return;
    if (const std::string refusal = RefusalOfLabel(ToUi(editText)); !refusal.empty()) {
        ShowBookmarkMessage(refusal);
        return;
    }
    item->setText(0, editText);
}
