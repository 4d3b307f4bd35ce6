#pragma once
// The page-curl generator of the Natural page turn. It builds, once, the
// control curves and the 22-frame tables of both turning directions, takes
// the two faces of a leaf, and draws any frame of the curl into a coverage
// mask and a shaded leaf picture twice as wide as a page.
//
// Pixels are 3 bytes (blue, green, red), rows packed, row 0 first. A frame
// picture is 2w x h for leaves of w x h; its left half is x = 0 .. w - 1,
// the spine lies at x = w.

#include "pageturn/FlipFrame.h"

// The global entry points work on the one generator, which is built during
// static initialisation.

// Takes the two faces of the leaf: nCount 2 (elements 1 and 2 of the three
// arrays are the leaf's right-hand and left-hand faces, of equal size) or 4
// (all four, of equal size). The arrays and pixels must stay valid and
// unchanged until the last MakeFrame of the turn. 0 accepted, 1 refused.
int PutPageImg(int nCount, const int* pnWidths, const int* pnHeights, unsigned char** ppPixels);

// Frames per bank: 22 after a successful start-up.
int GetFlipFrameCount();

// Draws frame nFrame (0 .. count - 1, not 10) of the forward bank
// (bForward 1) or the backward bank (any other value). pRect's four fields
// are first set to -1; on success it holds the frame-picture columns that
// were filled (right exclusive, width a multiple of 4, top 0, bottom h), and
// both buffers hold those columns of all rows packed (3 x width bytes a row):
// the mask 255 in all three bytes where the leaf is, 0 elsewhere, the
// picture the shaded leaf where it is and 255 elsewhere. Each buffer needs
// FlipFrameBufferWidth(w) x h x 3 bytes. 0 made, 1 refused (buffers untouched).
int MakeFrame(int nFrame, int bForward, unsigned char* pMaskOut, unsigned char* pImageOut, DirtyRect* pRect);

// Width in pixels of the buffers that MakeFrame fills for leaves w wide:
// 2w rounded up to a multiple of 4.
int FlipFrameBufferWidth(int nLeafWidth);

// 1 when the start-up could not build the frames that the turns use (Natural
// turns then show no frames); its message is held in FlipMessages until the
// application installs a sink.
int FlipFramesStartupFailed();

class CMakeFlipFrames {
public:
    CMakeFlipFrames();
    ~CMakeFlipFrames();
    CMakeFlipFrames(const CMakeFlipFrames&) = delete;
    CMakeFlipFrames& operator=(const CMakeFlipFrames&) = delete;

    // Start-up: control curves and frame tables.
    int Init(int nSet);
    int BuildKeyFrames(int nSet, int* pnCount, FlipFrame* pBank);
    int NewControlCurve(int nSet, int nKey, FlipFrame* pBank);
    int SetControlCurve(int nPoints, const IntPoint* pSrc, IntPoint* pDst, int* pnCount, FloatPoint** ppSamples);
    int ComputeArcLength(int nCount, const FloatPoint* pSamples, float* pArcLen);
    int NormalizeByLength(int nCount, FloatPoint* pSamples, float* pArcLen);
    int NormalizeByHeight(int nCount, FloatPoint* pSamples);
    int BuildBackwardKeys(int nCount, FlipFrame* pForward, FlipFrame* pBackward);
    int MakeBackwardKey(int bMirror, const FlipFrame* pSrc, FlipFrame* pDst);
    int MirrorCurve(IntPoint* pCtrl);
    int SwapPoints(IntPoint* pA, IntPoint* pB);
    int BuildFrameTable(int* pnCount, FlipFrame* pBank, int* pnSkipFrame);
    int BlendFrame(const FlipFrame* pA, const FlipFrame* pB, float fWeight, FlipFrame* pDst);
    int BlendSamples(int nCount, const FloatPoint* pA, const FloatPoint* pB, float fWeight, FloatPoint** ppOut);
    int SwapFrames(FlipFrame* pA, FlipFrame* pB);
    // The easing of the frame table: aT[0 .. 19] and the boundary key b.
    static int ComputeEasing(float aT[20], int* pnBoundary);

    // Pages and maps for their size.
    int PutPages(int nCount, const int* pnWidths, const int* pnHeights, unsigned char** ppPixels);
    int PrepMap();
    int BuildFrameMaps(int w, int h, FlipFrame* pFrame);
    int BuildColumnMap(int w, int bRightHalf, int nCount, const FloatPoint* pSamples, const float* pArcLen,
                       int** ppShift, float** ppLight, int** ppRise);
    int ComputeLight(const FloatPoint* pPrev, const FloatPoint* pCur, float* pLight);
    int BuildRowBlend(int h, int nCount, const FloatPoint* pSamples, FloatPoint** ppRows);
    int FindRowRange(int h, const FloatPoint* pRows, float* pMin, float* pMax);
    int AllocWorkBuffers(int w, int h);
    int FreeWorkBuffers();
    int FreeCurves(FlipFrame* pFrame);
    int FreeFrameMaps(FlipFrame* pFrame);

    // One frame. The warps draw into buffers laid out like the frame
    // buffers: rows of FlipFrameBufferWidth(w) pixels, 3 bytes each.
    int MakeFrame(int nFrame, int bForward, unsigned char* pMaskOut, unsigned char* pImageOut, DirtyRect* pRect);
    int PrepareFrameBuffers(const int* pnWidths, const int* pnHeights);
    int PlaceRowColumns(int w, float fWeight, const FlipFrame* pFrame, int* pnX, int* pnFold, int* pnY);
    int WarpRightLeaf(int w, int h, const unsigned char* pSrc, const unsigned char* pOther, const FlipFrame* pFrame,
                      unsigned char* pImage, unsigned char* pMask);
    int WarpLeftLeaf(int w, int h, const unsigned char* pSrc, const unsigned char* pOther, const FlipFrame* pFrame,
                     unsigned char* pImage, unsigned char* pMask);

    // Weight of curve 0 in row r of a frame.
    static float RowWeight(const FlipFrame* pFrame, int r, int h);

    int m_bInitialized = 0;   // 1 when the set built last (set 2) succeeded
    int m_bPagesPut = 0;      // 1 after PutPages accepted a pair of images
    int m_nFrames = 0;        // records per bank: 22 after a successful start-up
    int m_nCurveSet = 2;      // set whose frames are used
    int m_nSets = 3;
    FlipFrame m_aForwardBank[kFlipCurveSets][kFlipBankRecords];
    FlipFrame m_aBackwardBank[kFlipCurveSets][kFlipBankRecords];
    FlipFrame* m_pBank = nullptr;         // bank row chosen by the last frame
    int* m_pnColX = nullptr;              // w: x of every column of the row being drawn
    int* m_pnColY = nullptr;              // w: vertical displacement of every column
    IntPoint* m_pPrevPts = nullptr;       // w: where every column was drawn in the previous row
    IntPoint* m_pCurPts = nullptr;        // w: where every column is drawn in this row
    // Per frame-picture pixel: 0 nothing drawn, 1 front face, 2 back face.
    // One byte a pixel, rows of FlipFrameBufferWidth(w) pixels.
    unsigned char* m_pCoverState = nullptr;
    const int* m_pnWidths = nullptr;      // the caller's four widths (read only)
    const int* m_pnHeights = nullptr;     // the caller's four heights (read only)
    unsigned char* m_apPixels[4] = {};    // the caller's pixels; 1 and 2 are drawn
    int m_nSkipFrame = 0;                 // 10: the frame that MakeFrame refuses
    float m_fTiltDeg = -7.0f;
    float m_fMinLight = 0.25f;
    int m_nCachedWidth = 0;               // size of the frame buffers
    int m_nCachedHeight = 0;
    int m_bCheckBuffers = 1;              // the next frame checks the frame buffers' size
    DirtyRect m_rcTouched{};              // columns touched by the frame being made
    // Frame picture and mask, FlipFrameBufferWidth(w) x h x 3 bytes; the
    // columns past 2w stay 255 in the picture and 0 in the mask.
    unsigned char* m_pFlipImage = nullptr;
    unsigned char* m_pFlipMask = nullptr;
    int m_nImageCount = 0;
    // The maps of the used set and the work data, for this size only while
    // m_bMapsComplete is 1, which only a PrepMap that succeeded sets.
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    int m_bMapsComplete = 0;

private:
    int WarpLeaf(bool bRight, int w, int h, const unsigned char* pSrc, const unsigned char* pOther,
                 const FlipFrame* pFrame, unsigned char* pImage, unsigned char* pMask);
};

// The one generator behind the global entry points.
CMakeFlipFrames& TheFlipFrames();
