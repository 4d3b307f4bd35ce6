/*
 * Places a turn frame: centred in the view when it fits, otherwise pinned to the view's scrolled
 * edge.
 */
#include "pageturn/TurnPlacement.h"

PixelPoint PlaceTurnFrame(const TurnCanvas& canvas, int cw, int ch) {
    const PixelRect& V = canvas.view;
    const int vw = V.Width();
    const int vh = V.Height();
    if (canvas.zoomed) {
        if (cw >= vw) return PixelPoint{V.left, V.top};
        return PixelPoint{vw / 2 - cw / 2, V.top + vh / 2 - ch / 2};
    }
    PixelPoint at;
    // E.g. vw 800, cw 600, scrollX 0: x = 400 - 300 = 100.
    at.x = cw > vw ? V.left - canvas.scrollX : vw / 2 - canvas.scrollX - cw / 2;
    at.y = ch > vh ? V.top - canvas.scrollY : V.top + vh / 2 - canvas.scrollY - ch / 2;
    return at;
}
