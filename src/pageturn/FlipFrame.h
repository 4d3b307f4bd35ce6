#pragma once
// One frame record of the page-curl generator and the small value types it
// is made of.

#include "viewer/Geometry.h"

// Columns of a frame picture that a frame touched; right and bottom are
// exclusive. The page-turn record keeps these for its Natural frames.
using DirtyRect = PixelRect;

struct FloatPoint {
    float x, y;
};

struct IntPoint {
    int x, y;
};

// Samples taken of every control curve.
constexpr int kFlipSampleCount = 1280;
// Records per bank and curve set; the frame table uses the first 22.
constexpr int kFlipBankRecords = 31;
// Curve sets built at start-up; the frames come from the last one.
constexpr int kFlipCurveSets = 3;

// Curves of a frame: 0 and 1 are two profiles of the leaf across its width,
// 2 the blend curve that says how their weights run over the rows.
struct FlipFrame {
    // 1: drawn into the right half from image 1, its column 0 at the spine;
    // 0: into the left half from image 2, its column w - 1 at the spine.
    int bRightHalf;
    // Cubic Bezier control points of curves 0, 1 and 2; read only while
    // the keys are built.
    IntPoint aCtrlPoints[3][4];
    int anSampleCount[3];
    // Samples relative to the first one; curves 0 and 1 scaled to unit
    // length, curve 2 to unit height.
    FloatPoint* apSamples[3];
    // Curves 0 and 1: polyline length from sample 0 to each sample, 0 to 1.
    float* apArcLen[2];

    // Maps for one page size (empty until the maps are built).
    int* apColShift[2];       // per image column: horizontal displacement
    FloatPoint* pRowBlend;    // per image row: point of curve 2, scaled by h
    float fRowMin;            // smallest x in pRowBlend
    float fRowRange;          // largest minus smallest x in pRowBlend
    float* apColLight[2];     // per image column: light factor
    int* apColRise[2];        // per image column: vertical displacement from the tilt
};
