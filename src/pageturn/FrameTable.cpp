// The 22-frame table of a bank: the six keys placed among the records and
// the frames between them blended with an easing of the fifth power.

#include <cmath>
#include <utility>

#include "pageturn/FlipAlloc.h"
#include "pageturn/MakeFlipFrames.h"

// Fills aT[0..9] with (0.2k)^5 for k = 0..9, scales them so the largest is 2, and takes as b the
// index nearest 1; from b on, 1 is subtracted and negatives clamp to 0. Traced: b = 8, leaving
// aT[8] ≈ 0.110 and aT[9] = 1.
int CMakeFlipFrames::ComputeEasing(float aT[20], int* pnBoundary) {
    const double kStep = 0.2f;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j) aT[5 * i + j] = static_cast<float>(std::pow(kStep * j + i, 5.0));

    float fMax = 0.0f;
    for (int k = 0; k < 10; ++k)
        if (std::fabs(aT[k]) > fMax) fMax = std::fabs(aT[k]);
    for (int k = 0; k < 10; ++k) aT[k] = static_cast<float>(2.0 * aT[k] / fMax);

    int b = 0;
    for (int k = 1; k < 10; ++k)
        if (std::fabs(1.0 - aT[k]) < std::fabs(1.0 - aT[b])) b = k;

    for (int k = b; k < 10; ++k) {
        aT[k] = static_cast<float>(aT[k] - 1.0);
        if (aT[k] < 0.0f) aT[k] = 0.0f;
    }
    for (int k = 0; k < 10; ++k) aT[19 - k] = -aT[k];

    // Lift each of the two falling runs so that it starts from 0.
    const int aRun[2][2] = {{10, 19 - b}, {20 - b, 19}};
    // Before lifting, aT[19 - k] holds -aT[k]; with b = 8 the lifted runs become aT[10..11] ≈ 0,
    // 0.890 and aT[12..19] ≈ 0, 0.306, 0.463, 0.535 ... 0.569.
    for (const auto& run : aRun) {
        float m = 0.0f;
        for (int k = run[0]; k <= run[1]; ++k)
            if (aT[k] < m) m = aT[k];
        for (int k = run[0]; k <= run[1]; ++k) aT[k] = static_cast<float>(static_cast<double>(aT[k]) + -m);
    }
    *pnBoundary = b;
    return 0;
}

int CMakeFlipFrames::BuildFrameTable(int* pnCount, FlipFrame* pBank, int* pnSkipFrame) {
    // Needs exactly six keys, in records 0 to 5; record 10 is reported as the frame to skip.
    if (*pnCount != 6) return 1;
    *pnSkipFrame = 10;

    float aT[20];
    int b;
    ComputeEasing(aT, &b);
    const int P[5] = {0, b, 10, 20 - b, 20};
    const int Q[6] = {0, b, 10, 11, 21 - b, 21};

    // Moves keys 5 down to 1 into records Q[k], with b = 8 records 21, 13, 11, 10 and 8; the
    // downward order stops a key that is still to move from being swapped away first.
    for (int k = 5; k >= 1; --k) SwapFrames(&pBank[k], &pBank[Q[k]]);

    // Keys 2 and 3 lie in neighbouring records and get nothing between them.
    static const int kSpans[4] = {0, 1, 3, 4};
    for (int s : kSpans) {
        const int p = s < 2 ? s : s - 1;
        // Frames between two keys take weights from aT[P[p] + 1] onward; with b = 8, records 1-7
        // get aT[1..7], record 9 gets aT[9] = 1, record 12 gets aT[11] ≈ 0.890 and records 14-20
        // get aT[13..19].
        for (int j = 0; j <= P[p + 1] - P[p] - 2; ++j)
            if (BlendFrame(&pBank[Q[s]], &pBank[Q[s + 1]], aT[P[p] + 1 + j], &pBank[Q[s] + 1 + j])) return 1;
    }
    *pnCount = 22;
    return 0;
}

int CMakeFlipFrames::SwapFrames(FlipFrame* pA, FlipFrame* pB) {
    // Only side, curves, arc lengths and shift maps move, by pointer, so each block keeps exactly
    // one owner.
    if (pA == pB) return 0;
    std::swap(pA->bRightHalf, pB->bRightHalf);
    for (int c = 0; c < 3; ++c) {
        std::swap(pA->anSampleCount[c], pB->anSampleCount[c]);
        std::swap(pA->apSamples[c], pB->apSamples[c]);
    }
    for (int c = 0; c < 2; ++c) {
        std::swap(pA->apArcLen[c], pB->apArcLen[c]);
        std::swap(pA->apColShift[c], pB->apColShift[c]);
    }
    return 0;
}

int CMakeFlipFrames::BlendFrame(const FlipFrame* pA, const FlipFrame* pB, float fWeight, FlipFrame* pDst) {
    // Old curves go first; a failure later leaves a partly built record for FreeCurves.
    FreeCurves(pDst);
    pDst->bRightHalf = pA->bRightHalf;
    for (int c = 0; c < 3; ++c) {
        if (pA->anSampleCount[c] != pB->anSampleCount[c]) return 1;
        pDst->anSampleCount[c] = pA->anSampleCount[c];
        if (BlendSamples(pA->anSampleCount[c], pA->apSamples[c], pB->apSamples[c], fWeight, &pDst->apSamples[c]))
            return 1;
    }
    for (int c = 0; c < 2; ++c) {
        const int n = pDst->anSampleCount[c];
        pDst->apArcLen[c] = FlipAllocArray<float>(n);
        if (!pDst->apArcLen[c]) return 1;
        if (ComputeArcLength(n, pDst->apSamples[c], pDst->apArcLen[c])) return 1;
        if (NormalizeByLength(n, pDst->apSamples[c], pDst->apArcLen[c])) return 1;
    }
    NormalizeByHeight(pDst->anSampleCount[2], pDst->apSamples[2]);
    return 0;
}

int CMakeFlipFrames::BlendSamples(int nCount, const FloatPoint* pA, const FloatPoint* pB, float fWeight,
                                  FloatPoint** ppOut) {
    if (nCount < 1 || !pA || !pB) return 1;
    FloatPoint* pOut = FlipAllocArray<FloatPoint>(nCount);
    if (!pOut) return 1;
    // Weight 0 gives pA and 1 gives pB; x values 0.2 and 0.6 at weight 0.25 give 0.3.
    const double w = fWeight;
    const double v = 1.0 - w;
    for (int i = 0; i < nCount; ++i) {
        pOut[i].x = static_cast<float>(v * pA[i].x + w * pB[i].x);
        pOut[i].y = static_cast<float>(v * pA[i].y + w * pB[i].y);
    }
    FlipRelease(*ppOut);
    *ppOut = pOut;
    return 0;
}
