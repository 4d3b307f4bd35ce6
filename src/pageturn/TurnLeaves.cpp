/*
 * Draws each style's turning leaf onto a frame that already holds the composite, using
 * StretchBlit's nearest-neighbour stretch. Smooth squeezes one whole face between the spine and an
 * edge driven by a cosine. Rolling copies column bands of both faces, offset by a cosine. Natural
 * ORs the generator's mask, then ANDs its leaf.
 */
#include "pageturn/TurnLeaves.h"

#include <cmath>
#include <cstdlib>

#include "pageturn/TurnBlit.h"

namespace {

// pi / 20 and pi / 180 as the frame tables were tuned with.
constexpr double kSmoothStep = 0.1570796;
constexpr double kDegree = 0.01745328888888889;
// At v = 10 the angle is about pi/2 and the cosine changes sign, so the face being squeezed
// switches from one slot to the other.
constexpr int kSmoothQuarterTurn = 10;

int Trunc(double x) { return static_cast<int>(x); }

// A whole page into the columns from .. to - 1, full height.
void Squeeze(RgbImage* frame, int from, int to, const RgbImage* page) {
    if (!IsUsableImage(page)) return;
    StretchBlit(frame, from, 0, to - from, frame->nHeight, SourceOf(page), 0, 0, page->nWidth, page->nHeight,
                RasterOp::Copy);
}

// Columns sx .. sx + sw - 1 of a page into a band of the frame.
void Band(RgbImage* frame, int dx, int dw, const RgbImage* page, int sx, int sw) {
    if (!IsUsableImage(page)) return;
    StretchBlit(frame, dx, 0, dw, frame->nHeight, SourceOf(page), sx, 0, sw, page->nHeight, RasterOp::Copy);
}

}  // namespace

void DrawSmoothLeaf(RgbImage* frame, int v, bool forward, const RgbImage* slot1, const RgbImage* slot2) {
    if (!IsUsableImage(frame)) return;
    const int half = frame->nWidth / 2;
    const double c = std::cos(v * kSmoothStep);
    const bool firstHalf = v < kSmoothQuarterTurn;
    if (forward) {
        // With half = 400 and v = 5, c ≈ 0.707 and edge = 682, so slot1 fills columns 400..681. At
        // v = 15, c ≈ -0.707 and edge = 117, so slot2 fills columns 117..399.
        const int edge = Trunc(half + half * c);
        if (firstHalf)
            Squeeze(frame, half, edge, slot1);
        else
            Squeeze(frame, edge, half, slot2);
    } else {
        const int edge = Trunc(half - half * c);
        if (firstHalf)
            Squeeze(frame, edge, half, slot2);
        else
            Squeeze(frame, half, edge, slot1);
    }
}

void DrawRollingLeaf(RgbImage* frame, int v, int frameCount, bool forward, const RgbImage* slot1,
                     const RgbImage* slot2) {
    if (!IsUsableImage(frame) || frameCount <= 0) return;
    const int W = frame->nWidth;
    const int o = Trunc((W + 1.0) * 0.5);
    // theta reaches 90 degrees at v = frameCount / 2. With W = 800, o = 400, 60 frames and v = 10,
    // theta is 30 degrees, so a = 53 and slot1 fills the band 347..693 from source column 53.
    // Slot2 is drawn only once a > 200.
    const double theta = (90.0 / (frameCount * 0.5)) * v * kDegree;
    const int a = std::abs(Trunc((1.0 - std::cos(theta)) * o));
    if (forward) {
        if (slot1) Band(frame, o - a, std::abs(W - 2 * a - (o - a)), slot1, a, slot1->nWidth - a);
        if (W - 2 * a < o) Band(frame, W - 2 * a, std::abs(o - (W - 2 * a)), slot2, W - 2 * a, o - (W - 2 * a));
    } else {
        if (slot2) Band(frame, 2 * a, std::abs(a + o - 2 * a), slot2, 0, slot2->nWidth - a);
        if (o < 2 * a) Band(frame, o, std::abs(2 * a - o), slot1, 0, 2 * a - o);
    }
}

void DrawNaturalLeaf(RgbImage* frame, const PixelRect& dirty, float scale, const RgbImage* mask,
                     const RgbImage* leaf) {
    if (!IsUsableImage(frame) || !IsUsableImage(mask) || !IsUsableImage(leaf)) return;
    const int dw = dirty.Width();
    const int dh = dirty.Height();
    if (dirty.left < 0 || dirty.top < 0 || dw <= 0 || dh <= 0) return;
    const long long packed = static_cast<long long>(dw) * dh;
    if (packed > static_cast<long long>(mask->nWidth) * mask->nHeight ||
        packed > static_cast<long long>(leaf->nWidth) * leaf->nHeight)
        return;
    const double s = scale;
    const int si = Trunc(s);
    if (si < 1) return;
    const int H = frame->nHeight;
    // When H is not a multiple of the integer factor (H = 601, si = 2), the leaf is drawn one row
    // lower.
    const int yAdj = H % si != 0 ? 1 : 0;
    const int x = Trunc(dirty.left * s);
    const int y = Trunc(dirty.top * s + yAdj);
    const int width = Trunc(dw * s);
    // The area under the leaf turns white, then takes the leaf's pixels.
    StretchBlit(frame, x, y, width, H, PixelSource{mask->pData, dw, dh}, 0, 0, dw, dh, RasterOp::Or);
    // Outside the leaf the mask is 0 and the leaf is 255, so the composite stays unchanged there.
    StretchBlit(frame, x, y, width, H, PixelSource{leaf->pData, dw, dh}, 0, 0, dw, dh, RasterOp::And);
}
