#pragma once
// Picture layers of pages as encoders write them: JPEG layers written by
// the toolkit's JPEG writer, their frame header rewritten to declare any
// size; JB2 masks made by cjb2.

#include <string>

enum class JpegCoding { Baseline, Progressive, Grey };

// A JPEG picture of that size, of one colour (r, g, b), or its grey; with
// `noise`, each pixel's bytes off it by up to that much, which takes more
// bytes to code.
std::string JpegPicture(int width, int height, JpegCoding coding, int r, int g, int b, int noise = 0);
// `jpeg` with its frame header declaring width by height instead, its data kept.
std::string DeclaringSize(const std::string& jpeg, unsigned width, unsigned height);
// The bytes of a JB2 mask chunk (Sjbz) of that size, blank but for a black
// bar across its upper fifth. Empty (with a test failure added) when cjb2 fails.
std::string Jb2Mask(const std::string& folder, int width, int height);
