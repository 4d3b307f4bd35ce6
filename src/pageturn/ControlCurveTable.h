#pragma once
// The built-in control curves of the page curl: cubic Bezier curves of four
// integer points whose shapes (not positions or sizes) make the key frames.

#include "pageturn/FlipFrame.h"

// Curves 0 and 1 of the flat keys, and their curve 2.
extern const IntPoint kFlatProfile[4];
extern const IntPoint kFlatBlend[4];

// 3 curve sets x 3 groups x 3 curves x 4 points x (x, y), in that order.
// Group 0 makes key 1, group 1 key 2 and group 2 key 4.
constexpr int kControlCurveTableSize = 3 * 3 * 3 * 4 * 2;
extern const int kControlCurveTable[kControlCurveTableSize];

// The four control points of one curve of the table.
void GetControlCurve(int nSet, int nGroup, int nCurve, IntPoint aOut[4]);
