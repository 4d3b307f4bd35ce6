#pragma once
// The page view's document state: the document, its sizes, zoom, scroll and
// layout, the decoded pages, the rendered images and the outline records.
//
// Sharing with the workers: the numbers that workers read while the
// user-interface thread may change them are atomic; the decoded-page list is
// walked, appended to and trimmed under m_pagesLock; the shown image is
// swapped under m_shownLock, which painting also takes; the left and right
// images belong to the display or pan worker that holds the view's display
// lock (or to the user-interface thread while no worker runs).

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <GSmartPointer.h>

#include "bookmarks/DocBookmark.h"
#include "djvuguard/DocumentFiles.h"
#include "djvuguard/LibraryThreadWatch.h"
#include "viewer/Geometry.h"
#include "viewer/LinkedList.h"
#include "viewer/PrivateShapes.h"
#include "viewer/RgbImage.h"

namespace DJVU {
class DjVuDocument;
class DjVuImage;
}
class CLumenpaneCtrlView;

// A rectangle that workers read while the user-interface thread rewrites it;
// a reader may see a mix of two layouts, which the next display replaces.
struct SharedRect {
    std::atomic<int> left{0}, top{0}, right{0}, bottom{0};
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    PixelRect Load() const { return PixelRect{left, top, right, bottom}; }
    SharedRect& operator=(const PixelRect& r) {
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
        return *this;
    }
};

// Where a picture of the spread was made: the page size it was rendered at
// and, for the visible part of a zoomed spread, the scroll position at its
// top-left corner. A pan moves a picture by the distance from where it was
// made, so a move that its rendering already shows is not applied again.
struct PicturePlacement {
    int pageWidth = 0;
    int pageHeight = 0;
    bool zoomed = false;
    int scrollX = 0;
    int scrollY = 0;
};

class CViewerState {
public:
    CViewerState();
    ~CViewerState();
    CViewerState(const CViewerState&) = delete;
    CViewerState& operator=(const CViewerState&) = delete;

    // Releases the outline array, the decoded pages, the images and the document.
    void Clear();
    // Releases the document once the threads that the library still runs
    // for it have been stopped and have ended (waiting a bounded time).
    void ReleaseDocument();
    // A page (from 0) of the document, asked of the library, which decodes it;
    // noted, so that the document's release knows which pages to stop. Null
    // when it failed to decode or its decoding was stopped; null, and the
    // library not asked, when the document's check refuses the page or the
    // port's decodings are stopped.
    GP<DJVU::DjVuImage> AskPage(DJVU::DjVuDocument& document, int pageIndex);
    // True once the document's check has refused one of its pages.
    bool DocumentRefused() const { return m_pCheck && m_pCheck->Refused(); }
    // Sets every member from m_nPageCount through m_nDisplayHeight to 0.
    void ResetDocumentValues();
    // Reads the open document's outline into m_pOutline; 0 on success, when
    // there is none or when the view (if given) is closing; 1 on failure.
    int LoadOutline(CLumenpaneCtrlView* view = nullptr);
    // Called once a whole outline has been loaded; does nothing.
    int OnOutlineLoaded(CLumenpaneCtrlView* view);

    std::atomic<int> m_nPageCount{0};
    int m_nPageWidth100 = 0;
    int m_nPageHeight100 = 0;
    int m_nZoom = 0;
    GP<DJVU::DjVuDocument> m_pDocument;
    // The check of m_pDocument's files, made before the library opened it;
    // set and released with the document, while no worker runs.
    std::shared_ptr<DocumentCheck> m_pCheck;
    // The port every document of the view is opened with.
    const GP<LibraryThreadWatch> m_pLibraryThreads;
    std::atomic<unsigned char> m_bDocOpen{0};
    LinkedList* m_pDecodedPages = nullptr;
    // The copies of m_pDocument's shared shapes that its decoded pages draw;
    // let go of with the document.
    PrivateShapes m_privateShapes;
    RgbImage* m_pLeftImage = nullptr;
    RgbImage* m_pRightImage = nullptr;
    std::atomic<int> m_nLeftPage{0};
    std::atomic<int> m_nScrollX{0};
    int m_nMaxScrollX = 0;
    std::atomic<int> m_nScrollY{0};
    int m_nMaxScrollY = 0;
    std::atomic<unsigned char> m_bZoomed{0};
    unsigned char m_bDragging = 0;
    PixelPoint m_ptDrag;
    int m_nSavedSpreadWidth = 0;
    int m_nSavedPageHeight = 0;
    int m_nSavedScrollX = 0;
    int m_nSavedScrollY = 0;
    std::atomic<int> m_nPanDX{0};
    std::atomic<int> m_nPanDY{0};
    int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nMarginBottom = 0;
    PixelRect m_rcPageArea;
    SharedRect m_rcView;
    std::atomic<int> m_nDisplayWidth{0};
    std::atomic<int> m_nDisplayHeight{0};
    RgbImage* m_pShownImage = nullptr;
    // Where the shown image was made; replaced with it, under m_shownLock.
    PicturePlacement m_shownPlacement;
    // Where the left and right images were made; owned as they are.
    PicturePlacement m_pagesPlacement;
    // Any value that shows the default cursor until the first open sets 2.
    int m_nCursorState = 1;
    int m_nSavedCursorState = 1;
    int m_bNoBookmarks = 1;
    int m_nOutlineCount = 0;
    DOCBOOKMARK* m_pOutline = nullptr;

    std::mutex m_pagesLock;
    // The pages asked of the open document, under m_pagesLock.
    std::set<int> m_askedPages;
    // Signalled, with m_pagesLock, when a page is listed and when a decode worker ends.
    std::condition_variable m_pagesListed;
    std::mutex m_shownLock;
    // Signalled, with m_shownLock, when a new shown image is published.
    std::condition_variable m_shownChanged;
};
