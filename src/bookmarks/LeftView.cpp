#include "bookmarks/LeftView.h"

CLeftView::CLeftView(QWidget* parent) : QTreeWidget(parent) {}
CLeftView::~CLeftView() = default;

int CLeftView::LoadDocumentBookmarks(int pageCount, int, int, const DOCBOOKMARK*) {
    m_nPageCount = pageCount;
    return 0;
}
