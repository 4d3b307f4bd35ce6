// Start-up of the page-curl generator: the key frames of a curve set, their
// sampled and normalised curves, and the mirrored keys of backward turns.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "pageturn/ControlCurveTable.h"
#include "pageturn/CurveSampling.h"
#include "pageturn/FlipAlloc.h"
#include "pageturn/FlipMessages.h"
#include "pageturn/MakeFlipFrames.h"

namespace {
// Six key frames per turn: the flat ones at the ends (keys 0 and 5) and four shaped ones between
// them.
constexpr int kKeyCount = 6;
}  // namespace

// Rebuilds both key banks of curve set nSet. Returns 0 on success and 1 on any failure;
// m_bInitialized stays 0 until every step has passed.
int CMakeFlipFrames::Init(int nSet) {
    m_bInitialized = 0;
    m_bPagesPut = 0;
    m_nFrames = 0;
    m_nCurveSet = 2;
    m_nSets = kFlipCurveSets;
    if (nSet < 0 || nSet >= kFlipCurveSets) return 1;

    FlipFrame* pForward = m_aForwardBank[nSet];
    FlipFrame* pBackward = m_aBackwardBank[nSet];
    // Every record of both banks is released and then zeroed, so each builder below starts from
    // empty pointers and counts, not those of an earlier Init.
    for (int k = 0; k < kFlipBankRecords; ++k) {
        FreeCurves(&pForward[k]);
        FreeFrameMaps(&pForward[k]);
        FreeCurves(&pBackward[k]);
        FreeFrameMaps(&pBackward[k]);
    }
    std::memset(pForward, 0, sizeof(FlipFrame) * kFlipBankRecords);
    std::memset(pBackward, 0, sizeof(FlipFrame) * kFlipBankRecords);
    FreeWorkBuffers();
    m_bMapsComplete = 0;

    // The backward table gets its own count, starting at six, because BuildFrameTable takes the
    // count by pointer, as it does m_nFrames.
    int nKeys = kKeyCount;
    // The steps run in this order and stop at the first failure. The backward keys are made from
    // the forward keys' control points and sample counts, so the forward keys must exist first.
    const bool bFailed = BuildKeyFrames(nSet, &m_nFrames, pForward) != 0 ||
                         BuildBackwardKeys(m_nFrames, pForward, pBackward) != 0 ||
                         BuildFrameTable(&m_nFrames, pForward, &m_nSkipFrame) != 0 ||
                         BuildFrameTable(&nKeys, pBackward, &m_nSkipFrame) != 0;
    if (bFailed) {
        m_bInitialized = 0;
        ShowFlipError("fail to initialize CMakeFlipFrames");
        return 1;
    }
    m_bInitialized = 1;
    return 0;
}

// Fills keys 0 to 5 in order: keys 0 to 2 get bRightHalf 1 and keys 3 to 5 get 0. The order
// matters because key 3 is made from key 2.
int CMakeFlipFrames::BuildKeyFrames(int nSet, int* pnCount, FlipFrame* pBank) {
    *pnCount = kKeyCount;
    for (int k = 0; k < kKeyCount; ++k) {
        pBank[k].bRightHalf = k < 3 ? 1 : 0;
        if (NewControlCurve(nSet, k, pBank)) {
            std::fputs("fail to NewControlCurve\n", stdout);
            return 1;
        }
    }
    return 0;
}

// Builds the three curves of key nKey. Curves 0 and 1 are sampled, measured and scaled to unit arc
// length; curve 2 is scaled by its height span. An unknown key returns 0 and leaves the record
// untouched.
int CMakeFlipFrames::NewControlCurve(int nSet, int nKey, FlipFrame* pBank) {
    IntPoint aSource[3][4];
    switch (nKey) {
    // The flat keys use the same curves in every set.
    case 0:
    case 5:
        for (int i = 0; i < 4; ++i) {
            aSource[0][i] = kFlatProfile[i];
            aSource[1][i] = kFlatProfile[i];
            aSource[2][i] = kFlatBlend[i];
        }
        break;
    case 1:
    case 2:
    case 4: {
        // Keys 1, 2 and 4 take groups 0, 1 and 2. For example, key 4 of set 1 reads table rows (1
        // * 3 + 2) * 3 + c, which are rows 15 to 17.
        const int nGroup = nKey == 1 ? 0 : nKey == 2 ? 1 : 2;
        for (int c = 0; c < 3; ++c) GetControlCurve(nSet, nGroup, c, aSource[c]);
        break;
    }
    case 3:
        // Key 2's profiles run backwards; its blend curve stays.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4; ++i) aSource[c][i] = pBank[2].aCtrlPoints[c][3 - i];
        // Only the control points are copied here; the samples of all three curves are rebuilt
        // from them below.
        for (int i = 0; i < 4; ++i) aSource[2][i] = pBank[2].aCtrlPoints[2][i];
        break;
    default:
        return 0;
    }

    FlipFrame& key = pBank[nKey];
    for (int c = 0; c < 2; ++c) {
        if (SetControlCurve(4, aSource[c], key.aCtrlPoints[c], &key.anSampleCount[c], &key.apSamples[c])) return 1;
        // The old arc array is released and a new one is allocated at the count SetControlCurve
        // just set.
        FlipRelease(key.apArcLen[c]);
        key.apArcLen[c] = FlipAllocArray<float>(key.anSampleCount[c]);
        if (!key.apArcLen[c]) return 1;
        if (ComputeArcLength(key.anSampleCount[c], key.apSamples[c], key.apArcLen[c])) return 1;
        if (NormalizeByLength(key.anSampleCount[c], key.apSamples[c], key.apArcLen[c])) return 1;
    }
    if (SetControlCurve(4, aSource[2], key.aCtrlPoints[2], &key.anSampleCount[2], &key.apSamples[2])) return 1;
    NormalizeByHeight(key.anSampleCount[2], key.apSamples[2]);
    return 0;
}

// Copies the four points into the key and replaces its samples with kFlipSampleCount new ones
// taken from the curve. Any point count other than four, or a failed allocation, returns 1.
int CMakeFlipFrames::SetControlCurve(int nPoints, const IntPoint* pSrc, IntPoint* pDst, int* pnCount,
                                     FloatPoint** ppSamples) {
    if (nPoints != 4) return 1;
    for (int i = 0; i < 4; ++i) pDst[i] = pSrc[i];
    *pnCount = kFlipSampleCount;
    FlipRelease(*ppSamples);
    *ppSamples = FlipAllocArray<FloatPoint>(kFlipSampleCount);
    if (!*ppSamples) return 1;
    return SampleBezier(pDst, kFlipSampleCount, *ppSamples);
}

// Fills pArcLen with the running length along the samples. For samples (0,0), (3,4), (6,8) it
// holds 0, 5 and 10.
int CMakeFlipFrames::ComputeArcLength(int nCount, const FloatPoint* pSamples, float* pArcLen) {
    if (nCount <= 0) return 1;
    pArcLen[0] = 0.0f;
    for (int k = 1; k < nCount; ++k) {
        float d;
        PointDistance(pSamples[k - 1].x, pSamples[k - 1].y, pSamples[k].x, pSamples[k].y, &d);
        pArcLen[k] = static_cast<float>(static_cast<double>(pArcLen[k - 1]) + d);
    }
    return 0;
}

// Scales the samples and arc lengths by one over the total length. With a total of 10, (3,4)
// becomes (0.3,0.4) and 5 becomes 0.5.
int CMakeFlipFrames::NormalizeByLength(int nCount, FloatPoint* pSamples, float* pArcLen) {
    // A curve of zero length, such as one whose samples all coincide, cannot be scaled and fails.
    if (nCount <= 0 || pArcLen[nCount - 1] <= 0.0f) return 1;
    const double f = static_cast<float>(1.0 / pArcLen[nCount - 1]);
    for (int k = 0; k < nCount; ++k) {
        pSamples[k].x = static_cast<float>(pSamples[k].x * f);
        pSamples[k].y = static_cast<float>(pSamples[k].y * f);
        pArcLen[k] = static_cast<float>(pArcLen[k] * f);
    }
    // Rounding may leave the last length slightly off 1; only a miss of more than 0.0001 fails.
    return std::fabs(1.0 - pArcLen[nCount - 1]) > 0.0001 ? 1 : 0;
}

// Scales both coordinates by one over the y span from the first sample to the last, truncated to a
// whole number first: a span of 224.9 divides by 224.
int CMakeFlipFrames::NormalizeByHeight(int nCount, FloatPoint* pSamples) {
    if (nCount <= 0) return 1;
    const int nSpan = static_cast<int>(static_cast<double>(pSamples[nCount - 1].y) - pSamples[0].y);
    // A curve whose y does not rise by at least one unit fails and is left unscaled.
    if (nSpan <= 0) return 1;
    const double f = static_cast<float>(1.0 / nSpan);
    for (int k = 0; k < nCount; ++k) {
        pSamples[k].x = static_cast<float>(pSamples[k].x * f);
        pSamples[k].y = static_cast<float>(pSamples[k].y * f);
    }
    return 0;
}

// Makes the six backward keys from the forward ones in the same order, then flips bRightHalf on
// each, so a forward key with 1 gives a backward key with 0.
int CMakeFlipFrames::BuildBackwardKeys(int nCount, FlipFrame* pForward, FlipFrame* pBackward) {
    if (nCount != kKeyCount) return 1;
    // The keys between the flat ones are mirrored about the spine.
    static const int kMirror[kKeyCount] = {0, 1, 1, 1, 1, 0};
    for (int k = 0; k < kKeyCount; ++k)
        if (MakeBackwardKey(kMirror[k], &pForward[k], &pBackward[k])) return 1;
    for (int k = 0; k < kKeyCount; ++k) {
        // A value other than 0 or 1 would not become the other under 1 - x, so it fails instead.
        if (pBackward[k].bRightHalf != 0 && pBackward[k].bRightHalf != 1) return 1;
        pBackward[k].bRightHalf = 1 - pBackward[k].bRightHalf;
    }
    return 0;
}

// Profile curves 0 and 1 are optionally mirrored, then resampled at the source's count and scaled
// to unit length. Blend curve 2 keeps its control points and copies the source's samples.
int CMakeFlipFrames::MakeBackwardKey(int bMirror, const FlipFrame* pSrc, FlipFrame* pDst) {
    pDst->bRightHalf = pSrc->bRightHalf;
    for (int c = 0; c < 2; ++c) {
        IntPoint aPoints[4];
        for (int i = 0; i < 4; ++i) aPoints[i] = pSrc->aCtrlPoints[c][i];
        if (bMirror == 1 && MirrorCurve(aPoints)) return 1;
        for (int i = 0; i < 4; ++i) pDst->aCtrlPoints[c][i] = aPoints[i];
        const int n = pSrc->anSampleCount[c];
        pDst->anSampleCount[c] = n;
        FlipRelease(pDst->apSamples[c]);
        FlipRelease(pDst->apArcLen[c]);
        pDst->apSamples[c] = FlipAllocArray<FloatPoint>(n);
        if (!pDst->apSamples[c]) return 1;
        if (SampleBezier(pDst->aCtrlPoints[c], n, pDst->apSamples[c])) return 1;
        pDst->apArcLen[c] = FlipAllocArray<float>(n);
        if (!pDst->apArcLen[c]) return 1;
        if (ComputeArcLength(n, pDst->apSamples[c], pDst->apArcLen[c])) return 1;
        if (NormalizeByLength(n, pDst->apSamples[c], pDst->apArcLen[c])) return 1;
    }
    for (int i = 0; i < 4; ++i) pDst->aCtrlPoints[2][i] = pSrc->aCtrlPoints[2][i];
    const int n = pSrc->anSampleCount[2];
    pDst->anSampleCount[2] = n;
    FlipRelease(pDst->apSamples[2]);
    pDst->apSamples[2] = FlipAllocArray<FloatPoint>(n);
    // The source's blend samples must already exist, since they are copied rather than resampled.
    if (!pDst->apSamples[2] || !pSrc->apSamples[2]) return 1;
    std::memcpy(pDst->apSamples[2], pSrc->apSamples[2], sizeof(FloatPoint) * n);
    NormalizeByHeight(n, pDst->apSamples[2]);
    return 0;
}

// Reflects x about the points' mean x and then reverses the order. For x 170, 259, 348, 437 the
// mean is 303.5, the reflection gives 437, 348, 259, 170, and the reversal makes x rise again from
// point 0.
int CMakeFlipFrames::MirrorCurve(IntPoint* pCtrl) {
    if (MirrorPointsX(4, pCtrl)) return 1;
    SwapPoints(&pCtrl[0], &pCtrl[3]);
    SwapPoints(&pCtrl[1], &pCtrl[2]);
    return 0;
}

int CMakeFlipFrames::SwapPoints(IntPoint* pA, IntPoint* pB) {
    const IntPoint t = *pA;
    *pA = *pB;
    *pB = t;
    return 0;
}
