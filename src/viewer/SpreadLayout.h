#pragma once
// The page view's arithmetic, free of widgets and threads: the view rectangle,
// fitted and zoomed page sizes, zoom steps, the scroll after a zoom change,
// the click-zoom anchor, the split of spread rectangles at the gutter, the
// strips a pan uncovers, the order of decoding and where painting puts things.

#include <vector>

#include "viewer/Geometry.h"

namespace spread {

struct PageSize {
    int width = 0;
    int height = 0;
};

// The client rectangle with its width made even as the painting expects:
// remainder 1 drops the right column, 2 moves the left edge to -1 and drops
// the right column, 3 moves the left edge to -1 and drops two right columns.
PixelRect ViewRectFromClient(const PixelRect& client);

// Half the view's width and height, measured from 0.
PixelPoint CentreAnchor(const PixelRect& view);

// The whole spread inside an area of areaW x areaH; a 100 % page of w100 x h100.
PageSize FitPageSize(int areaW, int areaH, int w100, int h100);
PageSize ZoomPageSize(int zoom, int w100, int h100);
// The zoom percentage at which a page is shown pw wide.
int EffectiveZoom(int pw, int w100);

// One zoom step from z; `changes` is false at the cap (in) or floor (out),
// where the view stays as it is.
struct ZoomStep {
    int level = 0;
    bool changes = false;
};
ZoomStep ZoomInStep(int z);
ZoomStep ZoomOutStep(int z);

// The view before a zoom change.
struct SavedView {
    int spreadWidth = 0;
    int pageHeight = 0;
    int scrollX = 0;
    int scrollY = 0;
};

// Scroll that keeps the anchor's spread point in place (zoom out, fit, back to fit).
PixelPoint ScrollKeepingAnchor(const SavedView& saved, PixelPoint anchor, int pw, int ph, int vw, int vh);
// Scroll after zooming in: like the above while the spread fills the view
// width, else from the saved scroll alone; kept inside the spread.
PixelPoint ScrollZoomingIn(const SavedView& saved, PixelPoint anchor, int pw, int ph, int vw, int vh);

// The click zoom's size: one page as wide as the view less 10 pixels.
struct ClickZoom {
    PageSize page;
    int zoom = 0;
};
ClickZoom ClickZoomSize(int vw, int w100, int h100);
// The edge of the spread that a click zoom at `point` keeps in view.
PixelPoint ClickZoomAnchor(PixelPoint point, const PixelRect& view);

// Widths of shown images are whole groups of 4 pixels.
inline int CutToMultipleOf4(int width) { return width - width % 4; }

// A rectangle of one page: page number, then page-local columns.
struct PagePart {
    int page = 0;
    int x = 0;
    int width = 0;
};
// The columns xa..xb of the spread (L, L + 1) with pages pw wide, as one or two page parts.
std::vector<PagePart> SplitAtGutter(int leftPage, int pw, int xa, int xb);

// A rectangle of the spread; width 0 means none.
struct SpreadRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// The band (rows) and strip (columns) that a pan by (dx, dy) uncovers on a
// picture of P x G pixels whose top-left is now at spread point (sx, sy).
void PanUncovered(int sx, int sy, int P, int G, int dx, int dy, SpreadRect* band, SpreadRect* strip);

// Pages to decode for the spread at leftPage of a document of n pages: the
// spread itself, then the spreads on either side, each page once.
std::vector<int> DecodeOrder(int leftPage, int n);
// Whether a decoded page may be released: outside the decode window of leftPage.
bool OutsideDecodeWindow(int page, int leftPage, int n);

// Top-left corner at which painting puts a shown image of w x h.
PixelPoint ShownImageOrigin(const PixelRect& view, bool zoomed, int w, int h, int scrollX, int scrollY);

// The bookmark marker of a painted spread.
enum class MarkerAction { Keep, Clear, Draw };
struct Marker {
    MarkerAction action = MarkerAction::Keep;
    PixelRect rect;
};
// `selected` is the tree's selected page; the image of w x h sits at origin.
Marker BookmarkMarker(const PixelRect& view, PixelPoint origin, int w, int h, int leftPage, int pageCount,
                      int selected);

}  // namespace spread
