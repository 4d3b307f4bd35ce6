#pragma once
// Free functions on control points and samples of the page-curl curves.
// Floats are stored in single precision, arithmetic runs in double.

#include "pageturn/FlipFrame.h"

// Samples one cubic Bezier curve of four points at t = i / nCount for
// i = 0 .. nCount - 1 (the end point itself is not a sample), relative to
// the first sample. 0, or 1 when nCount < 1.
int SampleBezier(const IntPoint* pCtrl, int nCount, FloatPoint* pOut);

// Euclidean distance, stored in single precision. Always 0.
int PointDistance(float x1, float y1, float x2, float y2, float* pOut);

// Mean point of nCount points, the sums kept in single precision. 0, or 1
// when nCount < 1.
int PointsCentroid(int nCount, const IntPoint* pPoints, float* pOut);

// Mirrors the points in x about their centroid; y stays. 0, or 1 when
// nCount < 1.
int MirrorPointsX(int nCount, IntPoint* pPoints);
