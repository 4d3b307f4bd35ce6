#include "pageturn/ControlCurveTable.h"

const IntPoint kFlatProfile[4] = {{170, 122}, {259, 122}, {348, 122}, {437, 122}};
const IntPoint kFlatBlend[4] = {{170, 121}, {170, 196}, {170, 271}, {170, 346}};

// Each line: P0 to P3 of one curve, x before y.
const int kControlCurveTable[kControlCurveTableSize] = {
    121, 220, 212, 213, 229, 138, 128, 122,  // set 0 group 0 curve 0
    121, 220, 212, 213, 251, 175, 260, 104,  // set 0 group 0 curve 1
    171, 122, 170, 195, 141, 175, 128, 243,  // set 0 group 0 curve 2
    169, 268, 170, 204, 140, 160,  82, 123,  // set 0 group 1 curve 0
    112, 268, 111, 204, 141, 160, 199, 123,  // set 0 group 1 curve 1
    171, 122, 170, 195, 141, 175, 128, 243,  // set 0 group 1 curve 2
     69,  43, 104,  94, 169, 113, 249, 118,  // set 0 group 2 curve 0
    220,  44, 160,  81, 185, 137, 244, 145,  // set 0 group 2 curve 1
    171, 122, 170, 195, 141, 175, 128, 243,  // set 0 group 2 curve 2
    121, 220, 212, 213, 251, 175, 260, 104,  // set 1 group 0 curve 0
    121, 220, 212, 213, 251, 175, 260, 104,  // set 1 group 0 curve 1
    170, 122, 170, 196, 170, 271, 170, 346,  // set 1 group 0 curve 2
    138, 268, 138, 213, 138, 158, 138, 104,  // set 1 group 1 curve 0
    138, 268, 138, 213, 138, 158, 138, 104,  // set 1 group 1 curve 1
    128,  77, 128, 137, 128, 198, 128, 260,  // set 1 group 1 curve 2
    162, 104, 171, 175, 210, 213, 301, 220,  // set 1 group 2 curve 0
    162, 104, 171, 175, 210, 213, 301, 220,  // set 1 group 2 curve 1
    170, 122, 170, 196, 170, 271, 170, 346,  // set 1 group 2 curve 2
    121, 220, 212, 213, 251, 175, 260, 104,  // set 2 group 0 curve 0
    121, 220, 212, 213, 229, 138, 128, 122,  // set 2 group 0 curve 1
    171, 122, 170, 195, 141, 175, 128, 243,  // set 2 group 0 curve 2
    112, 268, 111, 204, 141, 160, 199, 123,  // set 2 group 1 curve 0
    169, 268, 170, 204, 140, 160,  82, 123,  // set 2 group 1 curve 1
    171, 122, 170, 195, 141, 175, 128, 243,  // set 2 group 1 curve 2
    220,  44, 160,  81, 185, 137, 244, 145,  // set 2 group 2 curve 0
     69,  43, 104,  94, 169, 113, 249, 118,  // set 2 group 2 curve 1
    171, 122, 170, 195, 141, 175, 128, 243,  // set 2 group 2 curve 2
};

void GetControlCurve(int nSet, int nGroup, int nCurve, IntPoint aOut[4]) {
    const int* p = kControlCurveTable + ((nSet * 3 + nGroup) * 3 + nCurve) * 8;
    for (int i = 0; i < 4; ++i) aOut[i] = IntPoint{p[2 * i], p[2 * i + 1]};
}
