/*
 * Widget-free geometry of the spread view. Fitted or zoomed page sizes, together with a SavedView
 * taken before a zoom change, give the new scroll position. The view rectangle from
 * ViewRectFromClient positions the click-zoom anchor and the painted image. Each function works
 * only on its arguments. Floating-point intermediates come back through Truncate, so every result
 * stays in int range.
 */
#include "viewer/SpreadLayout.h"

#include <algorithm>

namespace spread {

namespace {

// A floating-point value truncated toward zero, kept inside the int range.
int Truncate(double value) {
    // Values at or past either limit give that limit. Values inside are cut toward zero, so -2.7
    // gives -2.
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// Ascending levels that the zoom steps snap to before stepping.
const int kSnapLevels[] = {25, 50, 75, 100, 150, 200, 400, 600, 800, 1000, 1200};

// (size * point) / saved - view / 2, the same point of the new size at the view centre.
int ScaledScroll(int size, int point, int saved, int view) {
    // A saved size of 0 gives scroll 0 instead of a division by zero.
    if (saved == 0) return 0;
    // The product is formed in long long so it cannot overflow int. With size 1600, point 500,
    // saved 800 and view 600, the result is 1000 - 300 = 700.
    const double scaled = static_cast<double>(static_cast<long long>(size) * point) / saved;
    return Truncate(scaled - view / 2);
}

bool InCell(PixelPoint p, int left, int top, int right, int bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

}  // namespace

PixelRect ViewRectFromClient(const PixelRect& client) {
    PixelRect view = client;
    // With a client rectangle from 0 to 803 (remainder 3), the view runs from -1 to 801.
    switch (client.Width() % 4) {
    case 1: view.right -= 1; break;
    case 2: view.left -= 1; view.right -= 1; break;
    case 3: view.left -= 1; view.right -= 2; break;
    default: break;
    }
    return view;
}

PixelPoint CentreAnchor(const PixelRect& view) { return PixelPoint{view.Width() / 2, view.Height() / 2}; }

PageSize FitPageSize(int areaW, int areaH, int w100, int h100) {
    if (w100 <= 0 || h100 <= 0 || areaW <= 0 || areaH <= 0) return PageSize{};
    // If d >= 0, the height ratio is the tighter one. With an area of 1000 x 600 and a page of 400
    // x 500, d = 1.25 - 1.2, so the pages are 480 x 600 and the spread is 960 wide.
    const double d = (areaW * 0.5) / w100 - static_cast<double>(areaH) / h100;
    if (d >= 0) return PageSize{Truncate(static_cast<double>(areaH) * w100 / h100), areaH};
    // When the width binds, each page takes half the area's width.
    return PageSize{areaW / 2, Truncate(areaW * 0.5 * h100 / w100)};
}

PageSize ZoomPageSize(int zoom, int w100, int h100) {
    // With zoom 150 and w100 400, the width is 600.
    return PageSize{Truncate(static_cast<double>(static_cast<long long>(zoom) * w100) * 0.01),
                    Truncate(static_cast<double>(static_cast<long long>(zoom) * h100) * 0.01)};
}

int EffectiveZoom(int pw, int w100) {
    if (w100 <= 0) return 0;
    // This equals pw / w100 * 100. With pw 480 and w100 400, the zoom is 120.
    return Truncate(static_cast<double>(2LL * pw) / (2.0 * w100) * 100);
}

ZoomStep ZoomInStep(int z) {
    int snapped = kSnapLevels[0];
    // snapped becomes the largest level not above z, or 25 when z is below every level. z = 130
    // snaps to 100 and steps to 150.
    for (int level : kSnapLevels)
        if (level <= z) snapped = level;
    // Any z of 400 or more, including 1200, returns 400 with changes false.
    if (snapped >= 400) return ZoomStep{400, false};
    // Below 100 the step is 25, from 100 to 199 it is 50, and from 200 to 399 it is 200. So z =
    // 350 goes to 400.
    const int step = snapped < 100 ? 25 : snapped < 200 ? 50 : 200;
    return ZoomStep{snapped + step, true};
}

ZoomStep ZoomOutStep(int z) {
    int snapped = 1200;
    for (int level : kSnapLevels)
        if (level >= z) {
            snapped = level;
            break;
        }
    if (snapped <= 25) return ZoomStep{25, false};
    // Steps mirror zooming in, so 1000 goes to 800 and 50 goes to 25.
    const int step = snapped <= 100 ? 25 : snapped <= 200 ? 50 : 200;
    return ZoomStep{snapped - step, true};
}

PixelPoint ScrollKeepingAnchor(const SavedView& saved, PixelPoint anchor, int pw, int ph, int vw, int vh) {
    // The anchor is moved into coordinates of the old spread by adding the saved scroll.
    const int ax = anchor.x + saved.scrollX;
    const int ay = anchor.y + saved.scrollY;
    int x = ScaledScroll(2 * pw, ax, saved.spreadWidth, vw);
    int y = ScaledScroll(ph, ay, saved.pageHeight, vh);
    // Only negative results are clamped; nothing caps the scroll at the far edge here.
    return PixelPoint{std::max(x, 0), std::max(y, 0)};
}

PixelPoint ScrollZoomingIn(const SavedView& saved, PixelPoint anchor, int pw, int ph, int vw, int vh) {
    const bool fillsWidth = 2 * pw >= vw;
    // When the new spread is narrower than the view, the anchor is ignored and only the saved
    // scroll is scaled.
    const int ax = fillsWidth ? anchor.x + saved.scrollX : saved.scrollX;
    const int ay = fillsWidth ? anchor.y + saved.scrollY : saved.scrollY;
    int x = ScaledScroll(2 * pw, ax, saved.spreadWidth, vw);
    int y = ScaledScroll(ph, ay, saved.pageHeight, vh);
    if (x < 0) x = 0;
    else if (vw + x > 2 * pw) x = std::max(2 * pw - vw, 0);
    if (y < 0) y = 0;
    else if (vh + y > ph) y = std::max(ph - vh, 0);
    return PixelPoint{x, y};
}

ClickZoom ClickZoomSize(int vw, int w100, int h100) {
    ClickZoom result;
    if (w100 <= 0 || h100 <= 0) return result;
    // With vw 810 and a page of 400 x 500, the page is 800 x 1000 at zoom 200; a view of 10 pixels
    // or fewer still gives width 1.
    result.page.width = std::max(vw - 10, 1);
    result.page.height = Truncate(static_cast<double>(h100) * result.page.width / w100);
    // A zoom of 0 would read as "fitted".
    result.zoom = std::max(Truncate(static_cast<double>(result.page.width) / w100 * 100), 1);
    return result;
}

PixelPoint ClickZoomAnchor(PixelPoint p, const PixelRect& view) {
    const int vw = view.Width();
    const int vh = view.Height();
    const int column = vw / 2;
    const int row1 = vh / 3;
    // The view is a grid of 2 columns by 3 rows. With vh 600, the rows split at 200 and 400. Left
    // cells anchor at view.left and right cells at vw; a point in no cell comes back unchanged.
    const int row2 = 2 * (vh / 3);
    if (InCell(p, view.left, view.top, column, row1)) return PixelPoint{view.left, view.top};
    if (InCell(p, column, view.top, view.right, row1)) return PixelPoint{vw, view.top};
    if (InCell(p, view.left, row1, column, row2)) return PixelPoint{view.left, row1};
    if (InCell(p, column, row1, view.right, row2)) return PixelPoint{vw, row1};
    if (InCell(p, view.left, row2, column, view.bottom)) return PixelPoint{view.left, view.bottom};
    if (InCell(p, column, row2, view.right, view.bottom)) return PixelPoint{vw, view.bottom};
    return p;
}

std::vector<PagePart> SplitAtGutter(int leftPage, int pw, int xa, int xb) {
    if (xb <= pw) return {PagePart{leftPage, xa, xb - xa}};
    if (xa >= pw) return {PagePart{leftPage + 1, xa - pw, xb - xa}};
    // With pw 500, xa 400 and xb 700, the parts are {L, 400, 100} and {L + 1, 0, 200}.
    return {PagePart{leftPage, xa, pw - xa}, PagePart{leftPage + 1, 0, xb - pw}};
}

void PanUncovered(int sx, int sy, int P, int G, int dx, int dy, SpreadRect* band, SpreadRect* strip) {
    const int Q = dx < 0 ? -dx : dx;
    const int D = dy < 0 ? -dy : dy;
    *band = SpreadRect{};
    *strip = SpreadRect{};
    // The band is the full width P and D rows tall, at the top for dy > 0 and at the bottom
    // otherwise.
    if (dy != 0) *band = SpreadRect{sx, dy > 0 ? sy : sy + G - D, P, D};
    if (dx != 0) {
        const int x = dx > 0 ? sx : sx + P - Q;
        // The strip skips the band's rows. With P 800, G 600, dx -30 and dy 20, the band is {sx,
        // sy, 800, 20} and the strip is {sx + 770, sy + 20, 30, 580}.
        const int y = dy > 0 ? sy + D : sy;
        *strip = SpreadRect{x, y, Q, G - D};
    }
}

std::vector<int> DecodeOrder(int leftPage, int n) {
    std::vector<int> order;
    auto add = [&](int p) {
        // Pages outside 1..n, such as the blank page 0, and repeats are skipped.
        if (p >= 1 && p <= n && std::find(order.begin(), order.end(), p) == order.end()) order.push_back(p);
    };
    add(leftPage);
    add(leftPage + 1);
    const int lo = leftPage >= 3 ? leftPage - 2 : 1;
    // The window runs from leftPage - 2 to leftPage + 3, clipped to 1..n. With leftPage 4 and n
    // 10, the order is 4, 5, 2, 3, 6, 7; with leftPage 0, it is 1, 2, 3.
    const int hi = leftPage + 3 >= n ? n : leftPage + 3;
    for (int p = lo; p <= hi; ++p) add(p);
    return order;
}

bool OutsideDecodeWindow(int page, int leftPage, int n) {
    const int lo = leftPage >= 3 ? leftPage - 2 : 1;
    // These are the same bounds as DecodeOrder, so no page from 1 to n that it decodes counts as
    // outside.
    const int hi = leftPage + 3 >= n ? n : leftPage + 3;
    return page < lo || page > hi;
}

PixelPoint ShownImageOrigin(const PixelRect& view, bool zoomed, int w, int h, int scrollX, int scrollY) {
    const int vw = view.Width();
    const int vh = view.Height();
    if (zoomed) {
        // A zoomed image narrower than the view is centred, measuring horizontally from 0. A wider
        // one starts at the view's corner.
        if (w < vw) return PixelPoint{vw / 2 - w / 2, view.top + vh / 2 - h / 2};
        return PixelPoint{view.left, view.top};
    }
    // Unzoomed, a dimension larger than the view is shifted by the scroll, and a smaller one is
    // centred.
    const int x = w > vw ? view.left - scrollX : vw / 2 - w / 2;
    const int y = h > vh ? view.top - scrollY : view.top + vh / 2 - h / 2;
    return PixelPoint{x, y};
}

Marker BookmarkMarker(const PixelRect& view, PixelPoint origin, int w, int h, int leftPage, int pageCount,
                      int selected) {
    Marker marker;
    const int x = origin.x;
    const int y = origin.y;
    // Only a spread with margins on every side shows the marker.
    if (y == view.top || x == view.left || x + w == view.right || y + h == view.bottom) return marker;
    int cL = x;
    int cR = x + w;
    // The blank half beside a lone first or last page is taken off the marker's range.
    if (leftPage == 0) cL = x + w / 2;
    if (leftPage >= pageCount) cR = x + w - w / 2;
    // A selection outside this spread clears the marker.
    if (selected != leftPage && selected != leftPage + 1) {
        marker.action = MarkerAction::Clear;
        return marker;
    }
    int m = (cL + cR) / 2;
    if (selected == leftPage && leftPage != pageCount) m = (cL + m) / 2;
    // With x 100, w 800 and leftPage 4, the centre is 500; page 4 puts the marker at 300 and page
    // 5 at 700. A lone page keeps the centre of its half.
    if (selected == leftPage + 1 && selected != 1) m = (m + cR) / 2;
    marker.action = MarkerAction::Draw;
    // The marker is 20 pixels wide, from 10 rows above the image's top edge to 5 rows below it.
    marker.rect = PixelRect{m - 10, y - 10, m + 10, y + 5};
    return marker;
}

}  // namespace spread
