#include "viewer/ViewerState.h"

#include <DjVuDocument.h>
#include <DjVuFile.h>
#include <DjVuImage.h>

#include <vector>

#include "viewer/CountedAlloc.h"

CViewerState::CViewerState() : m_pLibraryThreads(LibraryThreadWatch::create()) {
    // Counts from here on the blocks of this view: the registry's list comes next.
    g_nLiveBlocks = 0;
}

CViewerState::~CViewerState() { ReleaseDocument(); }

void CViewerState::ReleaseDocument() {
    std::vector<int> asked;
    {
        std::lock_guard<std::mutex> lock(m_pagesLock);
        asked.assign(m_askedPages.begin(), m_askedPages.end());
        m_askedPages.clear();
    }
    if (m_pDocument) {
        // Bounded, so that closing stays quick even when a decoding does not stop.
        m_pLibraryThreads->StopAndWait(*m_pDocument, asked, std::chrono::milliseconds(700));
        m_pDocument = nullptr;
    }
    m_privateShapes.Clear();
    m_pCheck = nullptr;
}

GP<DJVU::DjVuImage> CViewerState::AskPage(DJVU::DjVuDocument& document, int pageIndex) {
    if (!m_pCheck || !m_pCheck->PageIsSafe(document, pageIndex)) return nullptr;
    // A decoding started now would end at its first read.
    if (m_pLibraryThreads->DecodingsStopped()) return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_pagesLock);
        m_askedPages.insert(pageIndex);
    }
    const GP<DJVU::DjVuFile> file = document.get_djvu_file(pageIndex);
    if (!file) return nullptr;
    // As the library's synchronous page request, but started by the wait
    // alone: a decoding that ended stopped is not started again.
    GP<DJVU::DjVuImage> image = DJVU::DjVuImage::create(file);
    return image->wait_for_complete_decode() ? image : nullptr;
}

void CViewerState::ResetDocumentValues() {
    m_nPageCount = 0;
    m_nPageWidth100 = 0;
    m_nPageHeight100 = 0;
    m_nZoom = 0;
    m_bDocOpen = 0;
    m_nLeftPage = 0;
    m_nScrollX = 0;
    m_nMaxScrollX = 0;
    m_nScrollY = 0;
    m_nMaxScrollY = 0;
    m_bZoomed = 0;
    m_bDragging = 0;
    m_ptDrag = PixelPoint{};
    m_nSavedSpreadWidth = 0;
    m_nSavedPageHeight = 0;
    m_nSavedScrollX = 0;
    m_nSavedScrollY = 0;
    m_nPanDX = 0;
    m_nPanDY = 0;
    m_nMarginLeft = m_nMarginRight = m_nMarginTop = m_nMarginBottom = 0;
    m_rcPageArea = PixelRect{};
    m_rcView = PixelRect{};
    m_nDisplayWidth = 0;
    m_nDisplayHeight = 0;
}

void CViewerState::Clear() {
    delete[] m_pOutline;
    m_pOutline = nullptr;
    if (m_pDecodedPages) {
        std::lock_guard<std::mutex> lock(m_pagesLock);
        m_pDecodedPages = ListDestroy(m_pDecodedPages);
    }
    m_pLeftImage = FreeRgbImage(m_pLeftImage);
    m_pRightImage = FreeRgbImage(m_pRightImage);
    {
        std::lock_guard<std::mutex> lock(m_shownLock);
        m_pShownImage = FreeRgbImage(m_pShownImage);
    }
    ReleaseDocument();
}
