// The open document's outline becomes the page view's DOCBOOKMARK records,
// texts in the user-interface code page and targets in label form.

#include <DjVuDocument.h>

#include <new>

#include "bookmarks/DjvuText.h"
#include "bookmarks/OutlineAccess.h"
#include "bookmarks/OutlineTarget.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/ViewerState.h"

namespace {

void ReleaseOutline(CViewerState& state) {
    delete[] state.m_pOutline;
    state.m_pOutline = nullptr;
}

}  // namespace

int CViewerState::LoadOutline(CLumenpaneCtrlView* view) {
    m_nOutlineCount = 0;
    m_bNoBookmarks = 0;
    if (!m_pDocument || has_no_bookmarks(*m_pDocument)) {
        m_bNoBookmarks = 1;
        ReleaseOutline(*this);
        return 0;
    }
    const int count = get_bookmarks_num(*m_pDocument);
    ReleaseOutline(*this);
    m_pOutline = new (std::nothrow) DOCBOOKMARK[count];
    if (!m_pOutline) return 1;
    m_nOutlineCount = count;

    for (int i = 0; i < count; ++i) {
        // The caller uses none of the records once the view closes.
        if (view && view->m_bClosing.load()) return 0;
        int nChild = 0;
        DJVU::GUTF8String title, url;
        if (!get_bookmark_info(*m_pDocument, i, nChild, title, url)) {
            m_nOutlineCount = 0;
            return 1;
        }
        DOCBOOKMARK& record = m_pOutline[i];
        record.nChild = nChild;
        record.strUrl = LabelTargetOfOutlineEntry(*m_pDocument, url);
        record.strTitle = AnsiFromUtf8String(title);
    }
    OnOutlineLoaded(view);
    return 0;
}

int CViewerState::OnOutlineLoaded(CLumenpaneCtrlView*) { return 0; }
