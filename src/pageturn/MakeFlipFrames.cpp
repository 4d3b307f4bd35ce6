/*
 * Holds the single generator instance, built during static initialisation, together with the free
 * functions that reach it. The constructor zeroes both banks, sets a tilt of -7 degrees and a
 * minimum light of 0.25, and runs Init for each curve set; the destructor frees every record.
 * PutPageImg stores the pages and then builds or reuses the maps. After that, MakeFrame draws one
 * frame at a time.
 */
#include "pageturn/MakeFlipFrames.h"

#include <cstdio>
#include <cstring>

#include "pageturn/FlipAlloc.h"

namespace {
// Built during static initialisation, before the application object exists;
// what goes wrong then waits in FlipMessages until it can be shown.
CMakeFlipFrames g_flipFrames;
}  // namespace

CMakeFlipFrames& TheFlipFrames() { return g_flipFrames; }

int PutPageImg(int nCount, const int* pnWidths, const int* pnHeights, unsigned char** ppPixels) {
    return g_flipFrames.PutPages(nCount, pnWidths, pnHeights, ppPixels);
}

int GetFlipFrameCount() { return g_flipFrames.m_nFrames; }

int MakeFrame(int nFrame, int bForward, unsigned char* pMaskOut, unsigned char* pImageOut, DirtyRect* pRect) {
    if (!pRect) return 1;
    // Every failure inside returns before the rect is written, so a failed call leaves all four
    // sides at -1.
    pRect->left = pRect->top = pRect->right = pRect->bottom = -1;
    return g_flipFrames.MakeFrame(nFrame, bForward, pMaskOut, pImageOut, pRect);
}

int FlipFrameBufferWidth(int nLeafWidth) {
    // The upper limit keeps 2 * nLeafWidth + 3 within int. The result is 2w rounded up to a
    // multiple of 4, so w = 5 and w = 6 both give 12.
    if (nLeafWidth < 1 || nLeafWidth > (1 << 28)) return 0;
    return (2 * nLeafWidth + 3) / 4 * 4;
}

int FlipFramesStartupFailed() { return g_flipFrames.m_bInitialized ? 0 : 1; }

CMakeFlipFrames::CMakeFlipFrames() {
    // Zeroed banks start with null pointers, so the destructor and the Free functions can release
    // any record, whether it was built or not.
    std::memset(m_aForwardBank, 0, sizeof m_aForwardBank);
    std::memset(m_aBackwardBank, 0, sizeof m_aBackwardBank);
    m_bCheckBuffers = 1;
    m_nCachedWidth = 0;
    m_nCachedHeight = 0;
    m_fTiltDeg = -7.0f;
    m_fMinLight = 0.25f;
    // A set that fails has shown its message already.
    for (int nSet = 0; nSet < kFlipCurveSets; ++nSet) Init(nSet);
}

CMakeFlipFrames::~CMakeFlipFrames() {
    // Every record of every set, whatever the start-up got to.
    for (int nSet = 0; nSet < kFlipCurveSets; ++nSet) {
        for (int k = 0; k < kFlipBankRecords; ++k) {
            FreeCurves(&m_aForwardBank[nSet][k]);
            FreeFrameMaps(&m_aForwardBank[nSet][k]);
            FreeCurves(&m_aBackwardBank[nSet][k]);
            FreeFrameMaps(&m_aBackwardBank[nSet][k]);
        }
    }
    FreeWorkBuffers();
    FlipRelease(m_pFlipImage);
    FlipRelease(m_pFlipMask);
}

int CMakeFlipFrames::FreeCurves(FlipFrame* pFrame) {
    for (FloatPoint*& samples : pFrame->apSamples) FlipRelease(samples);
    for (float*& arc : pFrame->apArcLen) FlipRelease(arc);
    return 0;
}

int CMakeFlipFrames::FreeFrameMaps(FlipFrame* pFrame) {
    for (int k = 0; k < 2; ++k) {
        FlipRelease(pFrame->apColShift[k]);
        FlipRelease(pFrame->apColLight[k]);
        FlipRelease(pFrame->apColRise[k]);
    }
    FlipRelease(pFrame->pRowBlend);
    pFrame->fRowMin = 0.0f;
    pFrame->fRowRange = 0.0f;
    return 0;
}

int CMakeFlipFrames::PutPages(int nCount, const int* pnWidths, const int* pnHeights, unsigned char** ppPixels) {
    // Cleared first, so any refusal below also leaves PrepMap and MakeFrame refusing.
    m_bPagesPut = 0;
    m_nImageCount = nCount;
    if (nCount != 2 && nCount != 4) return 1;
    if (!pnWidths || !pnHeights || !ppPixels || !ppPixels[1] || !ppPixels[2]) return 1;
    if (nCount == 4) {
        // Only images 1 and 2 are drawn from; with four images, 0 and 3 are kept as well.
        for (int i = 0; i < 4; ++i) m_apPixels[i] = ppPixels[i];
    } else {
        m_apPixels[1] = ppPixels[1];
        m_apPixels[2] = ppPixels[2];
    }
    // The size arrays are kept by pointer, not copied, so the caller's arrays must stay valid
    // while frames are made.
    m_pnWidths = pnWidths;
    m_pnHeights = pnHeights;

    bool bSameSize;
    if (nCount == 2) {
        bSameSize = pnWidths[1] == pnWidths[2] && pnHeights[1] == pnHeights[2];
    } else {
        bSameSize = true;
        for (int i = 1; i < 4; ++i)
            bSameSize = bSameSize && pnWidths[i] == pnWidths[0] && pnHeights[i] == pnHeights[0];
    }
    if (!bSameSize) {
        std::fputs("back page img size must be equal to the size of front page img\n", stdout);
        return 1;
    }

    m_bPagesPut = 1;
    // Makes the next MakeFrame check its frame buffers against the new size.
    m_bCheckBuffers = 1;
    // The maps of a complete build for this size serve again.
    if (m_bMapsComplete && pnWidths[1] == m_nMapWidth && pnHeights[1] == m_nMapHeight) return 0;
    return PrepMap() ? 1 : 0;
}
