/*
 * Geometry helpers for the page curl: sampling a four-point cubic Bezier curve, point distance,
 * centroid, and reflection of x about the centroid. Helpers given a count below one return 1.
 */
#include "pageturn/CurveSampling.h"

#include <cmath>

// Evaluates u^3 P0 + 3t u^2 P1 + 3t^2 u P2 + t^3 P3 in nested form at t = i / nCount. Because t
// never reaches 1, P3 is not sampled: with nCount 4, t is 0, 0.25, 0.5 and 0.75.
int SampleBezier(const IntPoint* pCtrl, int nCount, FloatPoint* pOut) {
    if (nCount <= 0) return 1;
    for (int i = 0; i < nCount; ++i) {
        const double t = static_cast<double>(i) / nCount;
        const double u = static_cast<float>(1.0 - t);
        const double a = 3.0 * t;
        const double b = 3.0 * t * t;
        const double c = t * t * t;
        const double x = u * (u * (u * pCtrl[0].x + a * pCtrl[1].x) + b * pCtrl[2].x) + c * pCtrl[3].x;
        const double y = u * (u * (u * pCtrl[0].y + a * pCtrl[1].y) + b * pCtrl[2].y) + c * pCtrl[3].y;
        pOut[i] = FloatPoint{static_cast<float>(x), static_cast<float>(y)};
    }
    // Every sample is shifted so that the first one, P0, lies at the origin.
    const FloatPoint first = pOut[0];
    for (int i = 0; i < nCount; ++i) {
        pOut[i].x = static_cast<float>(static_cast<double>(pOut[i].x) - first.x);
        pOut[i].y = static_cast<float>(static_cast<double>(pOut[i].y) - first.y);
    }
    return 0;
}

int PointDistance(float x1, float y1, float x2, float y2, float* pOut) {
    const double dx = static_cast<double>(x1) - x2;
    const double dy = static_cast<double>(y1) - y2;
    // The power 0.5 as the correctly rounded square root, the same everywhere.
    *pOut = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    return 0;
}

int PointsCentroid(int nCount, const IntPoint* pPoints, float* pOut) {
    if (nCount < 1) return 1;
    float sx = 0.0f, sy = 0.0f;
    for (int i = 0; i < nCount; ++i) {
        sx = static_cast<float>(static_cast<double>(sx) + pPoints[i].x);
        sy = static_cast<float>(static_cast<double>(sy) + pPoints[i].y);
    }
    pOut[0] = static_cast<float>(static_cast<double>(sx) / nCount);
    pOut[1] = static_cast<float>(static_cast<double>(sy) / nCount);
    return 0;
}

int MirrorPointsX(int nCount, IntPoint* pPoints) {
    float centre[2];
    if (PointsCentroid(nCount, pPoints, centre)) return 1;
    for (int i = 0; i < nCount; ++i)
        pPoints[i].x = static_cast<int>(2.0 * centre[0] - pPoints[i].x);
    return 0;
}
