// The decode worker, the pending-page test and the bound on the decoded-page list.

#include <DjVuDocument.h>
#include <DjVuImage.h>
#include <GException.h>

#include <chrono>
#include <exception>
#include <functional>
#include <vector>

#include "djvuguard/LibraryFilesLock.h"
#include "viewer/DecodedPage.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"

namespace {

// Decoded pages outside the decode window that stay, the most recent ones,
// so that going back and forth does not decode them again.
constexpr int kRecentPages = 8;

// The longest that decoding ahead waits for a display worker's renderings,
// and how often it asks meanwhile whether it is to stop.
constexpr int kMaxYieldMs = 200;
constexpr int kStopPollMs = 10;

bool HasPage(LinkedList* list, int page) {
    ListIterator it;
    for (auto* record = static_cast<DecodedPage*>(ListFirst(list, &it)); record;
         record = static_cast<DecodedPage*>(ListNext(&it)))
        if (record->nPage == page) return true;
    return false;
}

}  // namespace

int CLumenpaneCtrlView::IsPagePending(int page) {
    std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
    return PendingLocked(page) ? -1 : 0;
}

bool CLumenpaneCtrlView::PendingLocked(int page) {
    if (page <= 0 || page > m_state.m_nPageCount) return false;
    return !m_state.m_pDecodedPages || !HasPage(m_state.m_pDecodedPages, page);
}

bool CLumenpaneCtrlView::WaitForPages(int a, int b) {
    return AwaitPages(a, b, [this] { return m_bClosing != 0; });
}

bool CLumenpaneCtrlView::AwaitPages(int a, int b, const std::function<bool()>& stop) {
    if (!IsPagePending(a) && !IsPagePending(b)) return !stop();
    const PagesAwaited awaited(m_rendering);
    std::unique_lock<std::mutex> lock(m_state.m_pagesLock);
    while (PendingLocked(a) || PendingLocked(b)) {
        if (stop()) return false;
        // A page that no running decoder will add is not waited for.
        if (!m_threads.IsRunning(&DecodePagesThread)) break;
        // Woken when a page is listed; the poll interval bounds the wait
        // for a decode worker's end and for the stop and closing flags.
        m_state.m_pagesListed.wait_for(lock, std::chrono::milliseconds(10));
    }
    return !stop();
}

bool CLumenpaneCtrlView::ShouldStop() {
    if (m_bClosing) return true;
    ThreadEntry* self = m_threads.FindEntry(platform::WorkerThread::Current());
    return self && self->bStop.load();
}

unsigned CLumenpaneCtrlView::DecodePagesThread(void* param) {
    auto* view = static_cast<CLumenpaneCtrlView*>(param);
    // A library error ends this worker; the pages it could not add show blank.
    return view->RunWorkerBody([view] { return view->DecodePages(); });
}

unsigned CLumenpaneCtrlView::RunWorkerBody(const std::function<unsigned()>& body) {
    try {
        return body();
    } catch (const DJVU::GException&) {
        return 1;
    } catch (const std::exception&) {
        return 1;
    }
}

unsigned CLumenpaneCtrlView::DecodePages() {
    const GP<DJVU::DjVuDocument> document = m_state.m_pDocument;
    if (!document) return 1;
    const int leftPage = m_state.m_nLeftPage;
    for (int page : spread::DecodeOrder(leftPage, m_state.m_nPageCount)) {
        if (ShouldStop()) return 1;
        if (!IsPagePending(page)) continue;
        if (page != leftPage && page != leftPage + 1 && !YieldToRendering()) return 1;
        std::scoped_lock decoding(m_decodeLock, LibraryFilesLock());
        // Another decode worker may have added it while this one waited.
        if (!IsPagePending(page)) continue;
        GP<DJVU::DjVuImage> image = m_state.AskPage(*document, page - 1);
        if (m_state.DocumentRefused()) {
            RefuseDocumentLater();
            return 1;
        }
        // A page that fails to decode stays out of the list and shows blank;
        // the pages after it are still decoded. One whose decoding was
        // stopped stays out too, unfinished: its document is being let go of.
        if (!image) continue;
        // Before it is listed: no renderer uses it yet. Not page 1: it is
        // drawn beside the blank page 0 or beside page 2, and one page of two
        // drawn at once without the shared shapes is enough for neither to
        // wait for the other.
        if (page != 1) m_state.m_privateShapes.GiveTo(*image);
        if (!ListDecodedPage(page, image)) return 1;
    }
    return ShouldStop() ? 1 : 0;
}

bool CLumenpaneCtrlView::ListDecodedPage(int page, const GP<DJVU::DjVuImage>& image) {
    DecodedPage* record = NewDecodedPage(page, image);
    if (!record) return false;
    bool added = false;
    {
        std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
        if (m_state.m_pDecodedPages)
            added = ListPushBack(m_state.m_pDecodedPages, record, 1) == 0;
        else
            FreeDecodedPage(record);
    }
    m_state.m_pagesListed.notify_all();
    if (added) TrimDecodedPages();
    return true;
}

bool CLumenpaneCtrlView::YieldToRendering() {
    // Decoding ahead competes with the renderings for the processor and
    // for the library's locks (pages share their shape dictionaries). The
    // bound keeps a stuck rendering from holding the look-ahead back for long.
    m_rendering.WaitForZero(std::chrono::milliseconds(kMaxYieldMs), std::chrono::milliseconds(kStopPollMs),
                            [this] { return ShouldStop(); });
    return !ShouldStop();
}

void CLumenpaneCtrlView::TrimDecodedPages() {
    const int leftPage = m_state.m_nLeftPage;
    const int n = m_state.m_nPageCount;
    std::vector<void*> released;
    {
        std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
        LinkedList* list = m_state.m_pDecodedPages;
        if (!list) return;
        std::vector<ListNode*> outside;
        ListIterator it;
        for (auto* record = static_cast<DecodedPage*>(ListFirst(list, &it)); record;
             record = static_cast<DecodedPage*>(ListNext(&it)))
            if (spread::OutsideDecodeWindow(record->nPage, leftPage, n)) outside.push_back(it.pCur);
        // The list is in decoding order: the oldest go first.
        for (size_t i = 0; i + kRecentPages < outside.size(); ++i)
            released.push_back(ListRemove(list, outside[i], kListTakeElement));
    }
    // Pages are freed outside the lock; a renderer holds its own reference.
    for (void* record : released) FreeDecodedPage(record);
}
