#pragma once
// Helpers of the page-curl generator's tests: leaf images, whole frames put
// together from what MakeFrame hands back, and checksums.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "pageturn/MakeFlipFrames.h"

namespace fliptest {

// A leaf face w x h with a pattern that differs from pixel to pixel and
// from face to face.
inline std::vector<unsigned char> MakeFace(int w, int h, int nSeed) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(nSeed * 7919 + w * 31 + h);
    for (unsigned char& b : pixels) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(state >> 24);
    }
    return pixels;
}

// A face of one colour.
inline std::vector<unsigned char> SolidFace(int w, int h, unsigned char blue, unsigned char green,
                                            unsigned char red) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
    }
    return pixels;
}

// The two faces handed to a generator the way a turn does (count 2,
// elements 1 and 2). Keeps the arrays alive as long as the generator reads them.
struct Leaf {
    int anWidth[4] = {};
    int anHeight[4] = {};
    std::vector<unsigned char> face1, face2;
    unsigned char* apPixels[4] = {};

    Leaf(int w, int h, std::vector<unsigned char> right, std::vector<unsigned char> left)
        : face1(std::move(right)), face2(std::move(left)) {
        anWidth[1] = anWidth[2] = w;
        anHeight[1] = anHeight[2] = h;
        apPixels[1] = face1.data();
        apPixels[2] = face2.data();
    }
    Leaf(int w, int h) : Leaf(w, h, MakeFace(w, h, 1), MakeFace(w, h, 2)) {}

    int w() const { return anWidth[1]; }
    int h() const { return anHeight[1]; }
    int Put(CMakeFlipFrames& gen) { return gen.PutPages(2, anWidth, anHeight, apPixels); }
    int PutGlobal() { return PutPageImg(2, anWidth, anHeight, apPixels); }
};

// What one MakeFrame handed back, and the whole 2w x h frame it stands for
// (outside the rectangle: mask 0, picture 255).
struct Frame {
    int nResult = -1;
    DirtyRect rect{};
    std::vector<unsigned char> mask, image;            // as handed back, whole buffers
    std::vector<unsigned char> fullMask, fullImage;    // 2w x h x 3

    unsigned char MaskAt(int w, int x, int y, int i = 0) const {
        return fullMask[3 * (static_cast<std::size_t>(y) * 2 * w + x) + i];
    }
    unsigned char ImageAt(int w, int x, int y, int i) const {
        return fullImage[3 * (static_cast<std::size_t>(y) * 2 * w + x) + i];
    }
};

constexpr unsigned char kCanary = 0x5A;

// Calls the generator's MakeFrame with buffers of exactly the size the
// entry point asks for, filled with a canary.
inline Frame Make(CMakeFlipFrames& gen, int w, int h, int nFrame, int bForward) {
    Frame f;
    const std::size_t nBytes = static_cast<std::size_t>(FlipFrameBufferWidth(w)) * h * 3;
    f.mask.assign(nBytes, kCanary);
    f.image.assign(nBytes, kCanary);
    f.rect = DirtyRect{-1, -1, -1, -1};
    f.nResult = gen.MakeFrame(nFrame, bForward, f.mask.data(), f.image.data(), &f.rect);
    if (f.nResult != 0) return f;
    f.fullMask.assign(static_cast<std::size_t>(2 * w) * h * 3, 0);
    f.fullImage.assign(static_cast<std::size_t>(2 * w) * h * 3, 255);
    const int dw = f.rect.right - f.rect.left;
    for (int y = 0; y < h; ++y) {
        for (int x = f.rect.left; x < f.rect.right && x < 2 * w; ++x) {
            const std::size_t from = 3 * (static_cast<std::size_t>(y) * dw + (x - f.rect.left));
            const std::size_t to = 3 * (static_cast<std::size_t>(y) * 2 * w + x);
            for (int i = 0; i < 3; ++i) {
                f.fullMask[to + i] = f.mask[from + i];
                f.fullImage[to + i] = f.image[from + i];
            }
        }
    }
    return f;
}

inline std::uint64_t Fnv1a(const void* data, std::size_t n, std::uint64_t hash = 1469598103934665603ull) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace fliptest
