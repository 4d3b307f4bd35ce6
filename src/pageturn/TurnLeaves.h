#pragma once
// The turning leaf of each style, drawn over a frame that already holds the
// composite of the two outer pages. Slot 1 is the leaf's right-hand face,
// slot 2 its left-hand face.

#include "viewer/Geometry.h"
#include "viewer/RgbImage.h"

// Smooth: a whole page pressed toward the spine; its width follows a cosine
// over 20 frames, the quarter turn at frame 10.
void DrawSmoothLeaf(RgbImage* frame, int v, bool forward, const RgbImage* slot1, const RgbImage* slot2);

// Rolling: the front face slides toward the far side losing columns at the
// spine, uncovering the back face; frameCount frames make half a turn.
void DrawRollingLeaf(RgbImage* frame, int v, int frameCount, bool forward, const RgbImage* slot1,
                     const RgbImage* slot2);

// Natural: the page-curl generator's mask and leaf, dirty.Width() x
// dirty.Height() pixels packed from the start of each buffer, scaled back by
// the down-sampling factor and stretched over the frame's full height. A
// rectangle with no extent (all -1 before the first frame) draws nothing, and
// neither does one that would read beyond either buffer.
void DrawNaturalLeaf(RgbImage* frame, const PixelRect& dirty, float scale, const RgbImage* mask,
                     const RgbImage* leaf);
