// The spread's layout in the window, its scroll limits and the size rules.

#include <algorithm>

#include "viewer/LumenpaneCtrlView.h"
#include "viewer/SpreadLayout.h"

void CLumenpaneCtrlView::ComputeSpreadLayout() {
    m_rcClient = PixelRect{0, 0, width(), height()};
    if (m_state.m_nZoom == 0)
        m_state.m_nMarginLeft = m_state.m_nMarginRight = m_state.m_nMarginTop = m_state.m_nMarginBottom = 20;
    m_state.m_rcPageArea = PixelRect{m_rcClient.left + m_state.m_nMarginLeft, m_rcClient.top + m_state.m_nMarginTop,
                                     m_rcClient.right - m_state.m_nMarginRight,
                                     m_rcClient.bottom - m_state.m_nMarginBottom};
    const PixelRect view = spread::ViewRectFromClient(m_rcClient);
    m_state.m_rcView = view;
    if (m_ptAnchor.x == 0 && m_ptAnchor.y == 0) m_ptAnchor = spread::CentreAnchor(view);
}

void CLumenpaneCtrlView::UpdateScrollLimits() {
    const int pw = m_state.m_nDisplayWidth;
    const int ph = m_state.m_nDisplayHeight;
    const int vw = m_state.m_rcView.Width();
    const int vh = m_state.m_rcView.Height();
    m_state.m_nMaxScrollX = std::max(2 * pw - vw, 0);
    m_state.m_nScrollX = std::min<int>(m_state.m_nScrollX, m_state.m_nMaxScrollX);
    m_state.m_nMaxScrollY = std::max(ph - vh, 0);
    m_state.m_nScrollY = std::min<int>(m_state.m_nScrollY, m_state.m_nMaxScrollY);
    if (pw != 0) m_state.m_bZoomed = ph > vh ? 1 : 0;
}

void CLumenpaneCtrlView::ApplyFitRule() {
    StoreDisplaySize(spread::FitPageSize(m_state.m_rcPageArea.Width(), m_state.m_rcPageArea.Height(),
                                         m_state.m_nPageWidth100, m_state.m_nPageHeight100));
}

void CLumenpaneCtrlView::ApplyZoomRule() {
    StoreDisplaySize(spread::ZoomPageSize(m_state.m_nZoom, m_state.m_nPageWidth100, m_state.m_nPageHeight100));
}

void CLumenpaneCtrlView::StoreDisplaySize(const spread::PageSize& size) {
    // A spread no taller than the view is rendered as two whole pages, each
    // a whole number of 4-pixel groups wide. The width is cut here, where it
    // is set, so that no display worker writes it back over a newer one.
    const bool whole = size.height <= m_state.m_rcView.Height();
    m_state.m_nDisplayWidth = whole ? spread::CutToMultipleOf4(size.width) : size.width;
    m_state.m_nDisplayHeight = size.height;
}
