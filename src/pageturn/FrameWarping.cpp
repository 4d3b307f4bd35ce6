// Frame warping of the page-curl generator: the per-size maps of every frame,
// and the drawing of one frame, column by column and row by row, into the
// frame picture and its mask.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pageturn/FlipAlloc.h"
#include "pageturn/FlipMessages.h"
#include "pageturn/MakeFlipFrames.h"

namespace {
// Leaves larger than this on a side are refused rather than risk overflow.
constexpr int kMaxLeafSide = 1 << 24;

// Capping each side at 2^24 keeps FlipFrameBufferWidth below its own 2^28 limit, so it never
// returns 0 here.
bool UsableLeafSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= kMaxLeafSide && h <= kMaxLeafSide;
}

// One cell per pixel of the frame buffer: 2w rounded up to a multiple of 4, times h. For example,
// w = 5 and h = 3 give 12 * 3 = 36.
std::size_t PixelCount(int w, int h) {
    return static_cast<std::size_t>(FlipFrameBufferWidth(w)) * static_cast<std::size_t>(h);
}
}  // namespace

int CMakeFlipFrames::PrepMap() {
    // Marked incomplete first, so a failure at any later step leaves MakeFrame refusing to draw
    // from half-built maps.
    m_bMapsComplete = 0;
    m_nMapWidth = 0;
    m_nMapHeight = 0;
    if (!m_bPagesPut) {
        ShowFlipError("Please call PutPages before calling PrepMap");
        return 1;
    }
    // Image 1's size stands for the pages; PutPages has checked that images 1 and 2 match.
    const int w = m_pnWidths[1];
    const int h = m_pnHeights[1];
    if (!UsableLeafSize(w, h)) return 1;
    // Both banks of the current curve set get maps for every frame, the skipped one included.
    for (int i = 0; i < m_nFrames; ++i) {
        if (BuildFrameMaps(w, h, &m_aForwardBank[m_nCurveSet][i])) return 1;
        if (BuildFrameMaps(w, h, &m_aBackwardBank[m_nCurveSet][i])) return 1;
    }
    if (AllocWorkBuffers(w, h)) return 1;
    m_nMapWidth = w;
    m_nMapHeight = h;
    m_bMapsComplete = 1;
    return 0;
}

int CMakeFlipFrames::BuildFrameMaps(int w, int h, FlipFrame* pFrame) {
    // Old maps are released first, so rebuilding for a new size does not leak them.
    FreeFrameMaps(pFrame);
    for (int k = 0; k < 2; ++k) {
        if (BuildColumnMap(w, pFrame->bRightHalf, pFrame->anSampleCount[k], pFrame->apSamples[k],
                           pFrame->apArcLen[k], &pFrame->apColShift[k], &pFrame->apColLight[k],
                           &pFrame->apColRise[k]))
            return 1;
    }
    if (BuildRowBlend(h, pFrame->anSampleCount[2], pFrame->apSamples[2], &pFrame->pRowBlend)) return 1;
    float fMin, fMax;
    // The spread of curve 2's x over the rows lets RowWeight turn each row's x into a weight from
    // 0 to 1.
    FindRowRange(h, pFrame->pRowBlend, &fMin, &fMax);
    pFrame->fRowMin = fMin;
    pFrame->fRowRange = static_cast<float>(static_cast<double>(fMax) - fMin);
    return 0;
}

int CMakeFlipFrames::BuildColumnMap(int w, int bRightHalf, int nCount, const FloatPoint* pSamples,
                                    const float* pArcLen, int** ppShift, float** ppLight, int** ppRise) {
    if (w < 1 || nCount < 1 || !pSamples || !pArcLen) return 1;
    // The three maps are stored in the record at once, so on failure FreeFrameMaps frees them
    // later; only the two scratch arrays are freed here.
    int* pShift = *ppShift = FlipAllocArray<int>(w);
    float* pLight = *ppLight = FlipAllocArray<float>(w);
    int* pRise = *ppRise = FlipAllocArray<int>(w);
    float* pLp = FlipAllocArray<float>(nCount);
    int* pJ = FlipAllocArray<int>(w);
    if (!pShift || !pLight || !pRise || !pLp || !pJ) {
        FlipFree(pLp);
        FlipFree(pJ);
        return 1;
    }

    // Arc length in pixels of leaf width; for example, w = 100 and arc length 0.5 give 50.
    for (int j = 0; j < nCount; ++j) pLp[j] = static_cast<float>(static_cast<double>(w) * pArcLen[j]);

    // The sample of each column: the first one nearest in whole pixels of
    // arc length, searched forward from the previous column's. The arc
    // lengths never decrease, so along the search the distance falls and
    // then rises: once it exceeds the best one, no later sample is nearer.
    // Samples more than 2 pixels behind the column are passed over: on a
    // leaf wide enough for the samples to lie further apart than that, a
    // search that stopped at them would never move on again.
    for (int c = 0; c < w; ++c) {
        const int nStart = c > 0 ? pJ[c - 1] : 0;
        int nBest = nStart;
        int nBestDist = INT_MAX;
        for (int j = nStart; j < nCount; ++j) {
            // The cast truncates toward zero, so any difference under one pixel counts as distance
            // 0.
            const double fDiff = static_cast<double>(static_cast<float>(c)) - pLp[j];
            const int d = std::abs(static_cast<int>(fDiff));
            // Skipping happens only while nothing has been found; after that, a sample more than 2
            // pixels away on either side ends the search.
            if (d > 2 && fDiff > 0 && nBestDist == INT_MAX) continue;
            if (d > 2 || d > nBestDist) break;
            if (d < nBestDist) {
                nBest = j;
                nBestDist = d;
            }
        }
        // When no sample lies within 2 pixels, the column keeps the search start, which is the
        // previous column's sample.
        pJ[c] = nBest;
    }

    const double fLastX = pSamples[nCount - 1].x;
    int nMaxRaw = INT_MIN;
    for (int c = 0; c < w; ++c) {
        const FloatPoint& p = pSamples[pJ[c]];
        // A right half measures x from the first sample, and a left half from the last, so that
        // the curve's end lands at column w. For example, a right half with w = 100, x 0.3 and c =
        // 40 gives a shift of -10.
        if (bRightHalf == 1)
            pShift[c] = static_cast<int>(static_cast<double>(w) * p.x - c);
        else
            pShift[c] = static_cast<int>(static_cast<double>(w) * (1.0 - (fLastX - p.x)) - c);
        pRise[c] = static_cast<int>(static_cast<double>(w) * p.y);
        nMaxRaw = std::max(nMaxRaw, pRise[c]);
        const int nPrev = c > 0 ? pJ[c - 1] : 0;
        pLight[c] = 1.0f;
        // A column that shares its sample with the previous column stays at full light.
        if (pJ[c] != nPrev) ComputeLight(&pSamples[nPrev], &p, &pLight[c]);
    }

    // The factor is 3.14 / 180.
    const double t = static_cast<float>(std::tan(static_cast<double>(m_fTiltDeg) * 0.017444444444444446));
    // The rise becomes the gap below the largest raw rise, times the tangent of the tilt. At the
    // default -7 degrees the tangent is about -0.123, so a gap of 10 gives int(-1.23) = -1.
    for (int c = 0; c < w; ++c) pRise[c] = static_cast<int>(static_cast<double>(nMaxRaw - pRise[c]) * t);

    FlipFree(pLp);
    FlipFree(pJ);
    return 0;
}

int CMakeFlipFrames::ComputeLight(const FloatPoint* pPrev, const FloatPoint* pCur, float* pLight) {
    *pLight = 1.0f;
    const float dx = static_cast<float>(static_cast<double>(pPrev->x) - pCur->x);
    const float dy = static_cast<float>(static_cast<double>(pPrev->y) - pCur->y);
    const float q = static_cast<float>(static_cast<double>(dy) * dy + static_cast<double>(dx) * dx);
    // A segment of zero length leaves full light and returns 1, a result BuildColumnMap ignores.
    if (q <= 1e-12) return 1;
    const double fMin = m_fMinLight;
    *pLight = static_cast<float>(fMin + (1.0 - fMin) * std::fabs(static_cast<double>(dx)) / std::sqrt(static_cast<double>(q)));
    return 0;
}

int CMakeFlipFrames::BuildRowBlend(int h, int nCount, const FloatPoint* pSamples, FloatPoint** ppRows) {
    if (h < 1 || nCount < 1 || !pSamples) return 1;
    FloatPoint* pRows = *ppRows = FlipAllocArray<FloatPoint>(h);
    if (!pRows) return 1;

    // With heights that never fall, the distance to a row's height falls and
    // then rises along the search, which may then stop at the first rise.
    bool bRising = true;
    // Without rising heights, each row scans every remaining sample that lies within unit
    // distance.
    for (int j = 1; j < nCount && bRising; ++j) bRising = pSamples[j].y >= pSamples[j - 1].y;

    int k = 0;
    for (int r = 0; r < h; ++r) {
        // Targets run 0, 1/h, ..., (h-1)/h; for example, h = 4 gives 0, 0.25, 0.5 and 0.75.
        const double target = static_cast<float>(static_cast<double>(r) / h);
        int nBest = k;
        double fBest = HUGE_VAL;
        // The search starts at the previous row's sample, so a later row never goes back to an
        // earlier sample.
        for (int j = k; j < nCount; ++j) {
            const double d = std::fabs(pSamples[j].y - target);
            // A sample more than one unit of height away ends the search; if the first one already
            // is, the row keeps sample k.
            if (d > 1.0 || (bRising && d > fBest)) break;
            if (d < fBest) {
                nBest = j;
                fBest = d;
            }
        }
        pRows[r].x = static_cast<float>(static_cast<double>(h) * pSamples[nBest].x);
        pRows[r].y = static_cast<float>(static_cast<double>(h) * pSamples[nBest].y);
        k = nBest;
    }
    return 0;
}

int CMakeFlipFrames::FindRowRange(int h, const FloatPoint* pRows, float* pMin, float* pMax) {
    // This reads pRows[0], so h must be at least 1, as BuildRowBlend requires.
    float fMin = pRows[0].x, fMax = pRows[0].x;
    for (int r = 1; r < h; ++r) {
        fMin = std::min(fMin, pRows[r].x);
        fMax = std::max(fMax, pRows[r].x);
    }
    *pMin = fMin;
    *pMax = fMax;
    return 0;
}

int CMakeFlipFrames::AllocWorkBuffers(int w, int h) {
    // FreeWorkBuffers clears m_bMapsComplete, which PrepMap sets again only after this returns.
    FreeWorkBuffers();
    m_pnColX = FlipAllocArray<int>(w);
    m_pnColY = FlipAllocArray<int>(w);
    m_pPrevPts = FlipAllocArray<IntPoint>(w);
    m_pCurPts = FlipAllocArray<IntPoint>(w);
    m_pCoverState = FlipAllocArray<unsigned char>(PixelCount(w, h));
    if (!m_pnColX || !m_pnColY || !m_pPrevPts || !m_pCurPts || !m_pCoverState) {
        FreeWorkBuffers();
        return 1;
    }
    // 0 marks a pixel as still empty; WarpLeaf writes 1 for a front pixel and 2 for a back pixel.
    std::memset(m_pCoverState, 0, PixelCount(w, h));
    return 0;
}

int CMakeFlipFrames::FreeWorkBuffers() {
    FlipRelease(m_pnColX);
    FlipRelease(m_pnColY);
    FlipRelease(m_pPrevPts);
    FlipRelease(m_pCurPts);
    FlipRelease(m_pCoverState);
    // MakeFrame draws through these buffers, so without them the maps count as incomplete.
    m_bMapsComplete = 0;
    return 0;
}

int CMakeFlipFrames::MakeFrame(int nFrame, int bForward, unsigned char* pMaskOut, unsigned char* pImageOut,
                               DirtyRect* pRect) {
    if (!m_bInitialized || !m_bPagesPut || !m_bMapsComplete) return 1;
    if (nFrame < 0 || nFrame >= m_nFrames || nFrame == m_nSkipFrame) return 1;
    if (!pMaskOut || !pImageOut || !pRect) return 1;
    const int w = m_pnWidths[1];
    const int h = m_pnHeights[1];
    // Maps built for another size would be indexed past the ends of their per-column and per-row
    // arrays.
    if (w != m_nMapWidth || h != m_nMapHeight) return 1;

    // Starts inverted, with left at 2w and right at 0, so the first touched column sets both
    // sides.
    m_rcTouched = DirtyRect{2 * w, 0, 0, h};
    m_pBank = bForward == 1 ? m_aForwardBank[m_nCurveSet] : m_aBackwardBank[m_nCurveSet];
    const FlipFrame* pFrame = &m_pBank[nFrame];
    // A right-half leaf shows image 1 on its front and image 2 on its back; a left-half leaf shows
    // the reverse.
    const unsigned char* pSrc = pFrame->bRightHalf == 1 ? m_apPixels[1] : m_apPixels[2];
    const unsigned char* pOther = pFrame->bRightHalf == 1 ? m_apPixels[2] : m_apPixels[1];

    if (PrepareFrameBuffers(m_pnWidths, m_pnHeights)) return 1;
    // Without this, pixels claimed in the previous frame would block this frame's front pixels.
    std::memset(m_pCoverState, 0, PixelCount(w, h));
    const int nWarp = pFrame->bRightHalf ? WarpRightLeaf(w, h, pSrc, pOther, pFrame, m_pFlipImage, m_pFlipMask)
                                         : WarpLeftLeaf(w, h, pSrc, pOther, pFrame, m_pFlipImage, m_pFlipMask);
    if (nWarp) return 1;

    // The touched columns, widened by 4 on each side, a multiple of 4 wide
    // and moved left to end at the frame's edge when the rounding carried
    // them past it. Only a range wider than the frame (2w not a multiple of
    // 4) reaches into the buffers' padding.
    const int nFrameWidth = 2 * w;
    int left = std::max(m_rcTouched.left - 4, 0);
    int right = std::min(m_rcTouched.right + 4, nFrameWidth);
    int width = right - left;
    // When nothing is touched, the result is an empty rect at column 0.
    if (width <= 0) {
        left = 0;
        width = 0;
    } else if (width % 4 != 0) {
        width = width / 4 * 4 + 4;
    }
    // Traced with w = 10: touched columns 14 to 19 widen to 10..20, the width of 10 rounds up to
    // 12 and would run past 20, so left moves to 8.
    if (left + width > nFrameWidth) left = std::max(nFrameWidth - width, 0);
    right = left + width;
    m_rcTouched = DirtyRect{left, 0, right, h};
    *pRect = m_rcTouched;

    if (width > 0) {
        const std::size_t nStride = static_cast<std::size_t>(FlipFrameBufferWidth(w)) * 3;
        const std::size_t nRow = static_cast<std::size_t>(width) * 3;
        for (int y = 0; y < h; ++y) {
            // Output rows are packed at width * 3 bytes while the source keeps the buffer's
            // stride, so pImageOut and pMaskOut each need width * 3 * h bytes.
            const std::size_t nFrom = y * nStride + static_cast<std::size_t>(left) * 3;
            std::memcpy(pImageOut + y * nRow, m_pFlipImage + nFrom, nRow);
            std::memcpy(pMaskOut + y * nRow, m_pFlipMask + nFrom, nRow);
        }
    }
    return 0;
}

int CMakeFlipFrames::PrepareFrameBuffers(const int* pnWidths, const int* pnHeights) {
    const int w = pnWidths[1];
    const int h = pnHeights[1];
    if (!UsableLeafSize(w, h)) return 1;
    const std::size_t nBytes = PixelCount(w, h) * 3;
    // Reallocation happens only after PutPages has set m_bCheckBuffers or when a buffer is
    // missing, and even then only if the size changed.
    if (m_bCheckBuffers || !m_pFlipImage || !m_pFlipMask) {
        if (w != m_nCachedWidth || h != m_nCachedHeight || !m_pFlipImage || !m_pFlipMask) {
            FlipRelease(m_pFlipImage);
            FlipRelease(m_pFlipMask);
            m_nCachedWidth = 0;
            m_nCachedHeight = 0;
            m_pFlipImage = FlipAllocArray<unsigned char>(nBytes);
            m_pFlipMask = FlipAllocArray<unsigned char>(nBytes);
            if (!m_pFlipImage || !m_pFlipMask) {
                FlipRelease(m_pFlipImage);
                FlipRelease(m_pFlipMask);
                return 1;
            }
            m_nCachedWidth = w;
            m_nCachedHeight = h;
        }
        m_bCheckBuffers = 0;
    }
    // Each frame starts with an empty mask and a white image.
    std::memset(m_pFlipMask, 0, nBytes);
    std::memset(m_pFlipImage, 255, nBytes);
    return 0;
}

float CMakeFlipFrames::RowWeight(const FlipFrame* pFrame, int r, int h) {
    // The row's x on curve 2, placed within its range: the smallest x gives 0 and the largest
    // gives 1.
    if (pFrame->fRowRange > 0.001f)
        return static_cast<float>((static_cast<double>(pFrame->pRowBlend[r].x) - pFrame->fRowMin) / pFrame->fRowRange);
    // A nearly flat curve falls back to a straight ramp of (h - r) / h; with h = 4, row 1 gets
    // 0.75.
    const double fStep = static_cast<float>(1.0 / h);
    return static_cast<float>(static_cast<double>(h - r) * fStep);
}

int CMakeFlipFrames::PlaceRowColumns(int w, float fWeight, const FlipFrame* pFrame, int* pnX, int* pnFold,
                                     int* pnY) {
    const double wt = fWeight;
    const double u = static_cast<float>(1.0 - wt);
    const int* pShift0 = pFrame->apColShift[0];
    const int* pShift1 = pFrame->apColShift[1];
    const int* pRise0 = pFrame->apColRise[0];
    const int* pRise1 = pFrame->apColRise[1];
    // Where the leaf turns over onto itself: the first outermost column.
    const bool bRight = pFrame->bRightHalf == 1;
    int nFold = 0;
    for (int c = 0; c < w; ++c) {
        // Weight wt goes to curve 0 and 1 - wt to curve 1; adding 0.5 before the cast rounds
        // non-negative positions to the nearest pixel.
        const int x = static_cast<int>(u * pShift1[c] + wt * pShift0[c] + c + 0.5);
        pnX[c] = x;
        pnY[c] = static_cast<int>(u * pRise1[c] + wt * pRise0[c]);
        // The strict comparison keeps the lowest index among equal extremes.
        if (bRight ? x > pnX[nFold] : x < pnX[nFold]) nFold = c;
    }
    if (bRight)
        *pnFold = nFold == w - 1 ? -1 : nFold;
    else
        *pnFold = nFold == 0 ? -1 : nFold;
    return 0;
}

int CMakeFlipFrames::WarpRightLeaf(int w, int h, const unsigned char* pSrc, const unsigned char* pOther,
                                   const FlipFrame* pFrame, unsigned char* pImage, unsigned char* pMask) {
    return WarpLeaf(true, w, h, pSrc, pOther, pFrame, pImage, pMask);
}

int CMakeFlipFrames::WarpLeftLeaf(int w, int h, const unsigned char* pSrc, const unsigned char* pOther,
                                  const FlipFrame* pFrame, unsigned char* pImage, unsigned char* pMask) {
    return WarpLeaf(false, w, h, pSrc, pOther, pFrame, pImage, pMask);
}

// A right-half leaf runs its columns from 0 up, a left-half leaf from w - 1
// down: both from the spine outward. Each column of each row fills the box
// between its point and the previous row's point of its neighbour toward
// the spine. A front pixel goes only where nothing is yet; a back pixel
// goes anywhere but over another back pixel.
int CMakeFlipFrames::WarpLeaf(bool bRight, int w, int h, const unsigned char* pSrc, const unsigned char* pOther,
                              const FlipFrame* pFrame, unsigned char* pImage, unsigned char* pMask) {
    if (w < 1 || h < 1) return 1;
    const int nStride = FlipFrameBufferWidth(w);
    // Right-half leaf positions are offset by w into the frame's right half.
    const int nHalf = bRight ? w : 0;
    const int nLastX = 2 * w - 1;
    const float* pLight0 = pFrame->apColLight[0];
    const float* pLight1 = pFrame->apColLight[1];
    unsigned char* pCover = m_pCoverState;

    for (int r = 0; r < h; ++r) {
        const float wt = RowWeight(pFrame, r, h);
        const double u = static_cast<float>(1.0 - wt);
        int nFold;
        PlaceRowColumns(w, wt, pFrame, m_pnColX, &nFold, m_pnColY);
        // Source rows are packed at w * 3 bytes each, with no padding.
        const unsigned char* pSrcRow = pSrc + static_cast<std::size_t>(r) * w * 3;
        const unsigned char* pOtherRow = pOther + static_cast<std::size_t>(r) * w * 3;

        for (int i = 0; i < w; ++i) {
            const int c = bRight ? i : w - 1 - i;
            const IntPoint cur{m_pnColX[c], m_pnColY[c] + r};
            m_pCurPts[c] = cur;
            // Row 0 has no previous row, so each point stands in for itself. The neighbour toward
            // the spine was handled earlier in this row, so its entry is set before it is read.
            if (r == 0) m_pPrevPts[c] = cur;
            // Points pushed off the leaf's rows draw nothing, but they are still kept as the next
            // row's previous points.
            if (cur.y < 0 || cur.y >= h) continue;

            // The spine column is its own neighbour, so its box spans only its own movement since
            // the row before.
            const int n = bRight ? std::max(c - 1, 0) : std::min(c + 1, w - 1);
            const IntPoint prev = m_pPrevPts[n];
            const int x0 = std::max(std::min(cur.x, prev.x) + nHalf, 0);
            const int x1 = std::min(std::max(cur.x, prev.x) + nHalf, nLastX);
            const int y0 = std::max(std::min(cur.y, prev.y), 0);
            const int y1 = std::min(std::max(cur.y, prev.y), h - 1);
            // The touched range grows before the emptiness check, so a box lying wholly off the
            // frame can still widen it to the frame's edge.
            m_rcTouched.left = std::min(m_rcTouched.left, x0);
            m_rcTouched.right = std::max(m_rcTouched.right, x1);
            if (x0 > x1 || y0 > y1) continue;

            // Columns between the spine and the fold show the front. The fold and the columns
            // beyond it show the other image's back, mirrored at column w - 1 - c.
            const bool bFront = nFold == -1 || (bRight ? c < nFold : c > nFold);
            const unsigned char* pPixel = bFront ? pSrcRow + 3 * c : pOtherRow + 3 * (w - 1 - c);
            const float light = static_cast<float>(u * pLight1[c] + static_cast<double>(wt) * pLight0[c]);
            unsigned char shade[3] = {pPixel[0], pPixel[1], pPixel[2]};
            // Shading truncates; for example, 200 at light 0.7 gives 140.
            if (light != 1.0f)
                for (unsigned char& b : shade)
                    b = static_cast<unsigned char>(static_cast<int>(b * static_cast<double>(light)));
            const unsigned char nState = bFront ? 1 : 2;
            for (int y = y0; y <= y1; ++y) {
                const std::size_t nRowStart = static_cast<std::size_t>(y) * nStride;
                for (int x = x0; x <= x1; ++x) {
                    const std::size_t o = nRowStart + x;
                    // The first pixel of each side drawn at a spot stays, and the back ends up
                    // over the front whichever of them is drawn first.
                    if (bFront ? pCover[o] != 0 : pCover[o] == 2) continue;
                    pCover[o] = nState;
                    unsigned char* pOut = pImage + 3 * o;
                    pOut[0] = shade[0];
                    pOut[1] = shade[1];
                    pOut[2] = shade[2];
                    unsigned char* pM = pMask + 3 * o;
                    pM[0] = pM[1] = pM[2] = 255;
                }
            }
        }
        // This row's points become the previous ones; every entry of the other array is written
        // again before the next swap.
        std::swap(m_pPrevPts, m_pCurPts);
    }
    return 0;
}
