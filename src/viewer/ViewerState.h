#pragma once
// The page view's document state: the document, its sizes, zoom, scroll and
// layout, the decoded pages, the rendered images and the outline records.

#include <atomic>
#include <string>

#include <GSmartPointer.h>

#include "bookmarks/DocBookmark.h"
#include "viewer/Geometry.h"
#include "viewer/LinkedList.h"
#include "viewer/RgbImage.h"

namespace DJVU {
class DjVuDocument;
}
class CLumenpaneCtrlView;

class CViewerState {
public:
    CViewerState();
    ~CViewerState();
    CViewerState(const CViewerState&) = delete;
    CViewerState& operator=(const CViewerState&) = delete;

    // Releases the outline array, the decoded pages, the images and the document.
    void Clear();
    // Reads the open document's outline into m_pOutline; 0 on success, when
    // there is none or when the view (if given) is closing; 1 on failure.
    int LoadOutline(CLumenpaneCtrlView* view = nullptr);
    // Called once a whole outline has been loaded; does nothing.
    int OnOutlineLoaded(CLumenpaneCtrlView* view);

    int m_nPageCount = 0;
    int m_nPageWidth100 = 0;
    int m_nPageHeight100 = 0;
    int m_nZoom = 0;
    GP<DJVU::DjVuDocument> m_pDocument;
    std::atomic<unsigned char> m_bDocOpen{0};
    LinkedList* m_pDecodedPages = nullptr;
    RgbImage* m_pLeftImage = nullptr;
    RgbImage* m_pRightImage = nullptr;
    std::atomic<int> m_nLeftPage{0};
    int m_nScrollX = 0;
    int m_nMaxScrollX = 0;
    int m_nScrollY = 0;
    int m_nMaxScrollY = 0;
    unsigned char m_bZoomed = 0;
    unsigned char m_bDragging = 0;
    PixelPoint m_ptDrag;
    int m_nSavedSpreadWidth = 0;
    int m_nSavedPageHeight = 0;
    int m_nSavedScrollX = 0;
    int m_nSavedScrollY = 0;
    int m_nPanDX = 0;
    int m_nPanDY = 0;
    int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nMarginBottom = 0;
    PixelRect m_rcPageArea;
    PixelRect m_rcView;
    std::atomic<int> m_nDisplayWidth{0};
    int m_nDisplayHeight = 0;
    RgbImage* m_pShownImage = nullptr;
    int m_nCursorState = 2;
    int m_nSavedCursorState = 2;
    int m_bNoBookmarks = 1;
    int m_nOutlineCount = 0;
    DOCBOOKMARK* m_pOutline = nullptr;
};
