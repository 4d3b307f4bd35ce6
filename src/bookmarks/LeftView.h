#pragma once
// The bookmark tree pane: the root "My Bookmark" with the bookmarks under it,
// their labels "<title> #<page>", and the export, import and save of them.

#include <QIcon>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "bookmarks/BookmarkItem.h"
#include "bookmarks/DocBookmark.h"

class CQuillfernDoc;
class TreeHost;

class CLeftView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CLeftView(QWidget* parent = nullptr);
    ~CLeftView() override;

    // The root's label; the root is never a bookmark.
    static constexpr const char* kRootLabel = "My Bookmark";

    // Inserts the root when the tree has none; a later call keeps the tree.
    void OnInitialUpdate();

    // Tree primitives.
    QTreeWidgetItem* InsertRootItem(const std::string& label, int image);
    QTreeWidgetItem* InsertChildItem(const std::string& label, QTreeWidgetItem* parent);
    int GetChildCount(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* GetNextItemAfterSubtree(QTreeWidgetItem* item) const;
    static std::string ItemLabel(const QTreeWidgetItem* item);

    // The tree as a pre-order list: element 0 the root, then every bookmark
    // with its number of direct children. 0, or 1 after "empty bookmark".
    int CollectBookmarks(std::vector<BOOKMARKITEM>& list);
    // The root alone again; the next default title is number 1.
    int ClearBookmarkTree();
    // Replaces the tree by the root and the records (a list without root element).
    void InsertBookmarkToTreeCtrl(const std::vector<BOOKMARKITEM>& records);
    void InsertBookmarkToTreeCtrl(int count, const DOCBOOKMARK* records);
    int LoadDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK* records);

    // The frame's commands.
    void ExportBookmarkFile();
    void ImportBookmarkFile();
    // location: the page view's document address, "file://" + native path.
    void SaveDjVuWithBookmark(const std::string& location);

    // The framework document whose only view this pane is.
    CQuillfernDoc* GetDocument() const { return m_pDocument; }
    CQuillfernDoc* m_pDocument = nullptr;
    // The window that hosts the pane, wired by it; null for a tree on its own.
    TreeHost* m_pHost = nullptr;

    int m_nSelectedPage = -1;
    int m_nPageCount = 0;
    std::vector<QIcon> m_imageList;
    std::vector<std::string> m_strRootNames{std::string()};
    int m_nTitleSeq = 0;

    // The context menu and its commands, label editing, and the selection
    // that leads the page view.
    void OnRButtonDown(const QPoint& point);
    void OnCaptureChanged();
    void ShowContextMenu(int x, int y);
    void OnContextCommand(int id);
    void OnBookmarkAppend();
    void OnBookmarkDelete();
    void OnBookmarkRename();
    // True when the item refuses editing (the root).
    bool OnBeginLabelEdit(QTreeWidgetItem* item);
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& editText);
    void OnSelChanged(QTreeWidgetItem* item);
    // Runs the work and then gives the tree back its items as they were.
    void KeepBookmarksDuring(const std::function<void()>& work);

    int m_bRButtonPending = 0;
    QPoint m_ptRButton;
    // The item of the last context menu; invalid once that item is gone.
    QPersistentModelIndex m_hContextItem;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void InstallLabelEditing();
    int OnCreate();
    template <typename Record, typename LabelOf>
    void RebuildTree(int count, const Record* records, LabelOf labelOf);
    void ShowBookmarkMessage(const std::string& text);
};
