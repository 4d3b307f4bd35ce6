// Opening a document: the dialog, the location, and every step of the open
// with its early stops.

#include <QApplication>
#include <QCoreApplication>

#include <DjVuDocument.h>
#include <DjVuImage.h>
#include <DjVuInfo.h>
#include <GException.h>
#include <GURL.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include "djvuguard/DocumentFiles.h"
#include "djvuguard/GuardedDocument.h"
#include "djvuguard/LibraryFilesLock.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "platform/WaitCursor.h"
#include "resources/Captions.h"
#include "resources/CommandIds.h"
#include "viewer/DecodedPage.h"
#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"
#include "viewer/ViewHost.h"

namespace {

constexpr char kFileScheme[] = "file://";
constexpr char kInvalidFormat[] = "Invalid Djvu File Format!";

std::string PathOfLocation(const std::string& location) {
    const std::string scheme = kFileScheme;
    return location.compare(0, scheme.size(), scheme) == 0 ? location.substr(scheme.size()) : location;
}

// The document's outline, bookmarks and page numbers go to the frame when
// the open leaves, unless the view is closing.
class ShowInFrameOnExit {
public:
    explicit ShowInFrameOnExit(CLumenpaneCtrlView& view) : m_view(view) {}
    ~ShowInFrameOnExit() { ShowNow(); }
    // Once, unless the view is closing.
    void ShowNow() {
        if (m_shown || m_view.m_bClosing) return;
        m_shown = true;
        m_view.ShowDocumentInFrame();
    }
    ShowInFrameOnExit(const ShowInFrameOnExit&) = delete;
    ShowInFrameOnExit& operator=(const ShowInFrameOnExit&) = delete;

private:
    CLumenpaneCtrlView& m_view;
    bool m_shown = false;
};

// The previous document's decoded pages, out of the state once its workers
// have stopped. Freeing them costs a good part of a millisecond; the open
// does it once the new first spread is painted, or as it leaves.
struct PreviousPages {
    LinkedList* list = nullptr;
    PreviousPages() = default;
    PreviousPages(const PreviousPages&) = delete;
    PreviousPages& operator=(const PreviousPages&) = delete;
    ~PreviousPages() { Free(); }
    void Free() {
        if (list) list = ListDestroy(list);
    }
};

}  // namespace

int CLumenpaneCtrlView::OpenWithDialog() {
    platform::FileRequest request;
    request.kind = platform::FileRequest::Kind::Open;
    request.filterName = "djvu file";
    request.pattern = "*.djvu";
    const auto path = platform::AskFile(request, this);
    if (!path) return 0;
    if (OpenDocument(kFileScheme + *path) != 0) {
        platform::ShowMessage(kInvalidFormat, kViewerCaption, platform::MessageButtons::Ok, this);
        return 1;
    }
    return 0;
}

int CLumenpaneCtrlView::OpenLocalFile(const std::string& path) {
    if (OpenDocument(kFileScheme + path) != 0) {
        platform::ShowMessage(kInvalidFormat, kViewerCaption, platform::MessageButtons::Ok, this);
        return 1;
    }
    return 0;
}

int CLumenpaneCtrlView::OpenDocument(const std::string& location) {
    // The library reports unreadable files by exceptions; the callers expect
    // -1 for every document that cannot be shown.
    try {
        return OpenSteps(location);
    } catch (const DJVU::GException&) {
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
}

bool CLumenpaneCtrlView::StopAllWorkers() {
    // The resize worker among them: it would start a display worker.
    const platform::ThreadProc users[] = {&DecodePagesThread, &DisplayThread, &PanThread, &RenderLeftPageThread,
                                          &RenderRightPageThread, &ResizeDebounceThread};
    for (platform::ThreadProc proc : users) m_threads.RequestStop(proc);
    auto anyRunning = [&] {
        for (platform::ThreadProc proc : users)
            if (m_threads.IsRunning(proc)) return true;
        return false;
    };
    // Events other than user input go on (repaints among them); the workers
    // end at their next test, after at most one decoding or rendering. The
    // wait between rounds of events ends as one of them leaves: an open
    // made while the previous document decodes ahead waits for no poll.
    while (anyRunning()) {
        if (m_bClosing) return false;
        const uint64_t leaves = m_threads.Leaves();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        m_threads.WaitForLeaveAfter(leaves, std::chrono::milliseconds(2));
    }
    return true;
}

bool CLumenpaneCtrlView::WaitForShownImage() {
    std::unique_lock<std::mutex> lock(m_state.m_shownLock);
    while (!m_state.m_pShownImage) {
        if (m_bClosing || !m_threads.IsRunning(&DisplayThread)) return false;
        // The poll interval bounds the wait for a worker that ends without a picture.
        m_state.m_shownChanged.wait_for(lock, std::chrono::milliseconds(10));
    }
    return !m_bClosing;
}

void CLumenpaneCtrlView::ShowDocumentInFrame() {
    m_state.LoadOutline(this);
    if (m_bClosing || !m_pFrame) return;
    const int n = m_state.m_nPageCount;
    m_pFrame->ShowDocumentBookmarks(n, m_state.m_bNoBookmarks, m_state.m_nOutlineCount, m_state.m_pOutline);
    m_pFrame->FillPageBox(n);
}

CLumenpaneCtrlView::LetGo CLumenpaneCtrlView::LetGoOfDocument(LinkedList** previousPages) {
    // Nothing of the document is released while a worker uses it.
    m_state.m_bDocOpen = 0;
    // Until the document is released: a page decoding in progress ends at
    // its next read rather than being waited for, the decode worker leaving
    // as it returns, and no other page starts.
    const LibraryThreadWatch::DecodingsStop decodingsStop(*m_state.m_pLibraryThreads);
    if (!StopAllWorkers()) return LetGo::Closing;
    // A turn of the document that no worker got to run is not the next one's.
    m_turn.m_nFrame = -1;
    m_turn.m_bTurning = 0;
    {
        std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
        *previousPages = m_state.m_pDecodedPages;
        m_state.m_pDecodedPages = nullptr;
    }
    // Kept for the next document's pictures: documents of one page size are
    // common, and a fresh picture costs more in page faults than its
    // rendering. Those of another size go once the new size is known.
    m_state.m_pLeftImage = m_recycler.Give(m_state.m_pLeftImage);
    m_state.m_pRightImage = m_recycler.Give(m_state.m_pRightImage);
    SwapShownImage(nullptr);
    update();
    m_state.ReleaseDocument();
    if (m_bClosing) return LetGo::Closing;

    m_state.ResetDocumentValues();
    {
        std::lock_guard<std::mutex> lock(m_state.m_pagesLock);
        m_state.m_pDecodedPages = ListCreate(FreeDecodedPage);
    }
    if (!m_state.m_pDecodedPages) return LetGo::NoMemory;
    ComputeSpreadLayout();
    return m_bClosing ? LetGo::Closing : LetGo::Done;
}

void CLumenpaneCtrlView::RefuseDocumentLater() {
    const std::weak_ptr<DocumentCheck> refusing = m_state.m_pCheck;
    QMetaObject::invokeMethod(
        this,
        [this, refusing] {
            // Only the document whose page was refused, if it is still the one shown.
            const std::shared_ptr<DocumentCheck> check = refusing.lock();
            if (!check || check != m_state.m_pCheck || !m_state.m_bDocOpen || m_bClosing) return;
            if (!check->TakeRefusal()) return;
            PreviousPages pages;
            if (LetGoOfDocument(&pages.list) == LetGo::Closing) return;
            platform::ShowMessage(kInvalidFormat, kViewerCaption, platform::MessageButtons::Ok, this);
        },
        Qt::QueuedConnection);
}

int CLumenpaneCtrlView::OpenSteps(const std::string& location) {
    m_strDocPath = location;
    m_bShownOnce = 0;
    platform::WaitCursor waitCursor;
    if (m_bClosing) return 0;

    m_bCtrlDown = 0;
    m_state.m_nCursorState = 2;
    m_bResizePending = 0;
    m_bPanned = 0;
    if (m_bClosing) return 0;

    PreviousPages previousPages;
    switch (LetGoOfDocument(&previousPages.list)) {
    case LetGo::Closing:
        return 0;
    case LetGo::NoMemory:
        return -1;
    case LetGo::Done:
        break;
    }
    // Only now, with the workers stopped: a display worker of the previous document reads the style through it.
    m_turn.SetOwner(this, m_pFrame);

    // From the native path, so that '#', '%', '?' and non-ASCII names open.
    const DJVU::GURL url = DJVU::GURL::Filename::UTF8(platform::AnsiToUtf8(PathOfLocation(location)).c_str());
    // The library follows include chunks and file names as it finds them: a
    // document whose open would make it recurse without end or block is
    // refused first, and each page before it is asked of the library.
    m_state.m_pCheck = DocumentCheck::BeforeOpen(PathOfLocation(location), url);
    if (!m_state.m_pCheck) return -1;
    if (m_bClosing) return 0;

    m_state.m_pDocument =
        GuardedDocument::CreateWait(m_state.m_pCheck, m_state.m_pLibraryThreads->Port(m_state.m_pCheck->Stoppable()));
    if (!m_state.m_pDocument || !m_state.m_pDocument->wait_for_complete_init() ||
        !m_state.m_pDocument->is_init_ok())
        return -1;

    const int n = m_state.m_pDocument->get_pages_num();
    m_state.m_nPageCount = n;
    // On every way out from here; when the document opens, once its first
    // spread is painted.
    ShowInFrameOnExit showInFrame(*this);
    setFocus();
    if (m_bClosing) return 0;

    // Counted from before its display worker starts, as every spread's
    // renderings are: decoding ahead waits for them and for their paint.
    PendingRendering firstSpread(m_rendering);
    {
        const std::lock_guard<std::mutex> files(LibraryFilesLock());
        GP<DJVU::DjVuImage> page = m_state.AskPage(*m_state.m_pDocument, 0);
        if (!page) return -1;
        if (m_bClosing) return 0;

        const GP<DJVU::DjVuInfo> info = page->get_info();
        const int dpi = info && info->dpi > 0 ? info->dpi : 100;
        // A page narrower than dpi/100 pixels still measures one pixel.
        m_state.m_nPageWidth100 = std::max(page->get_width() * 100 / dpi, 1);
        m_state.m_nPageHeight100 = std::max(page->get_height() * 100 / dpi, 1);
        // Listed here, so that it is decoded once and the first spread's
        // rendering starts without waiting for the decode worker; that one
        // goes on with the pages after it.
        if (!ListDecodedPage(1, page)) return -1;
    }

    ApplyFitRule();
    // Kept pictures of the previous document's size would never be used.
    m_recycler.KeepOnlySpreadOf(spread::CutToMultipleOf4(m_state.m_nDisplayWidth), m_state.m_nDisplayHeight);
    if (!StartDisplayWorker(2, firstSpread)) return -1;

    // This thread sleeps until the first spread is there: on few processors
    // the rendering would wait for it. The page first, then the outline:
    // the tree is filled and painted once the spread is on the screen.
    const bool firstShown = WaitForShownImage();
    if (m_bClosing) return 0;

    waitCursor.Release();
    m_state.m_bDocOpen = 1;
    if (firstShown) repaint();
    // Decoding ahead waits for the first spread anyway; started earlier, the
    // decode worker's start would only compete with its rendering.
    if (!m_threads.StartThread(&DecodePagesThread, this, 0)) {
        m_state.m_bDocOpen = 0;
        return -1;
    }
    previousPages.Free();
    if (m_bClosing) return 0;
    showInFrame.ShowNow();

    m_turn.m_bAnimate = 1;
    if (m_pFrame) {
        m_pFrame->ResetTurnStyle();
        m_pFrame->SetDocumentTitle(m_strDocPath);
    }
    return 0;
}
