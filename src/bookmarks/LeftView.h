#pragma once
// The bookmark tree pane: the root "My Bookmark" with the bookmarks under it,
// their labels "<title> #<page>", and the export, import and save of them.

#include <QTreeWidget>

#include <string>

#include "bookmarks/DocBookmark.h"

class CQuillfernDoc;

class CLeftView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CLeftView(QWidget* parent = nullptr);
    ~CLeftView() override;

    void OnInitialUpdate();
    int LoadDocumentBookmarks(int pageCount, int noOutline, int count, const DOCBOOKMARK* records);
    int ClearBookmarkTree();
    int ExportBookmarkFile();
    int ImportBookmarkFile();
    int SaveDjVuWithBookmark(const std::string& docPath);

    // The framework document whose only view this pane is.
    CQuillfernDoc* GetDocument() const { return m_pDocument; }
    CQuillfernDoc* m_pDocument = nullptr;

    int m_nSelectedPage = -1;
    int m_nPageCount = 0;
};
