// The open document's outline becomes the page view's DOCBOOKMARK records,
// texts in the user-interface code page and targets in label form.

#include <DjVuDocument.h>
#include <GException.h>

#include <exception>
#include <new>

#include "bookmarks/DjvuText.h"
#include "bookmarks/OutlineAccess.h"
#include "bookmarks/OutlineTarget.h"
#include "platform/TextCodec.h"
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
    std::vector<OutlineEntryRead> entries;
    try {
        entries = get_all_bookmarks(*m_pDocument);
    } catch (const DJVU::GException&) {
    } catch (const std::exception&) {
    }
    ReleaseOutline(*this);
    if (entries.empty()) return 1;  // an outline whose entries cannot be read
    const int count = static_cast<int>(entries.size());
    m_pOutline = new (std::nothrow) DOCBOOKMARK[count];
    if (!m_pOutline) return 1;
    m_nOutlineCount = count;

    for (int i = 0; i < count; ++i) {
        // The caller uses none of the records once the view closes.
        if (view && view->m_bClosing.load()) return 0;
        OutlineEntryRead& entry = entries[i];
        DOCBOOKMARK& record = m_pOutline[i];
        record.nChild = entry.nChild;
        record.strUrl = LabelTargetOfOutlineEntry(*m_pDocument, Utf8String(entry.stored.url));
        record.strTitle = platform::Utf8ToAnsi(entry.stored.title);
        record.stored = std::move(entry.stored);
    }
    OnOutlineLoaded(view);
    return 0;
}

int CViewerState::OnOutlineLoaded(CLumenpaneCtrlView*) { return 0; }
