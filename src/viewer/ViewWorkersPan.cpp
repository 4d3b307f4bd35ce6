// The pan worker: moves the shown picture of a zoomed spread and renders only
// what the move uncovers.

#include <cstdlib>

#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"

RgbImage* CLumenpaneCtrlView::RenderSpreadRect(int leftPage, int pw, int ph, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    const auto parts = spread::SplitAtGutter(leftPage, pw, x, x + w);
    RgbImage* first = RenderOrBlank(parts[0].page, pw, ph, parts[0].x, y, parts[0].width, h);
    if (parts.size() == 1) return first;
    RgbImage* second = RenderOrBlank(parts[1].page, pw, ph, parts[1].x, y, parts[1].width, h);
    RgbImage* joined = JoinImages(first, second);
    FreeRgbImage(first);
    FreeRgbImage(second);
    return joined;
}

unsigned CLumenpaneCtrlView::PanThread(void* param) {
    auto* view = static_cast<CLumenpaneCtrlView*>(param);
    std::unique_lock<std::mutex> displayLock(view->m_displayLock, std::defer_lock);
    if (!view->LockDisplay(displayLock)) return 1;
    return view->RunWorkerBody([view] { return view->PanPicture(); });
}

unsigned CLumenpaneCtrlView::PanPicture() {
    // Only the holder of the display lock replaces the shown image, so it is read here without its lock.
    const RgbImage* base = m_state.m_pShownImage;
    if (!base) return 1;
    const PicturePlacement madeAt = m_state.m_shownPlacement;
    const int leftPage = m_state.m_nLeftPage;
    const int P = base->nWidth;
    const int G = base->nHeight;
    const int sx = m_state.m_nScrollX;
    const int sy = m_state.m_nScrollY;
    const int pw = m_state.m_nDisplayWidth;
    const int ph = m_state.m_nDisplayHeight;
    // A picture of another page size is replaced by the display worker of
    // that size; one made after the move already shows it. The move is the
    // distance from where the picture was made, not the last pan's.
    if (!m_state.m_bZoomed || !madeAt.zoomed || madeAt.pageWidth != pw || madeAt.pageHeight != ph) return 0;
    const int dx = madeAt.scrollX - sx;
    const int dy = madeAt.scrollY - sy;
    if (dx == 0 && dy == 0) return 0;
    const PicturePlacement placement{pw, ph, true, sx, sy};

    RgbImage* picture = nullptr;
    if (std::abs(dx) >= P || std::abs(dy) >= G) {
        // Nothing of the old picture stays in view.
        m_state.m_pLeftImage = FreeRgbImage(m_state.m_pLeftImage);
        m_state.m_pRightImage = FreeRgbImage(m_state.m_pRightImage);
        m_state.m_pagesPlacement = placement;
        for (const spread::PagePart& part : spread::SplitAtGutter(leftPage, pw, sx, sx + P)) {
            if (ShouldStop()) return 1;
            (part.page == leftPage ? m_state.m_pLeftImage : m_state.m_pRightImage) =
                RenderOrBlank(part.page, pw, ph, part.x, sy, part.width, G);
        }
        if (m_state.m_pLeftImage && m_state.m_pRightImage)
            picture = JoinImages(m_state.m_pLeftImage, m_state.m_pRightImage);
        else
            picture = CopyRgbImage(m_state.m_pLeftImage ? m_state.m_pLeftImage : m_state.m_pRightImage);
    } else {
        spread::SpreadRect band, strip;
        spread::PanUncovered(sx, sy, P, G, dx, dy, &band, &strip);
        RgbImage* bandImage = RenderSpreadRect(leftPage, pw, ph, band.x, band.y, band.width, band.height);
        RgbImage* stripImage = ShouldStop()
                                   ? nullptr
                                   : RenderSpreadRect(leftPage, pw, ph, strip.x, strip.y, strip.width, strip.height);
        picture = ShiftImage(base, bandImage, stripImage, dx, dy);
        FreeRgbImage(bandImage);
        FreeRgbImage(stripImage);
    }
    if (ShouldStop()) {
        FreeRgbImage(picture);
        return 1;
    }
    // A rendering that failed leaves the picture as it was.
    if (picture) {
        SwapShownImage(picture, placement);
        PostRepaint();
    }
    return 0;
}
