// Speed of the page-curl generator: its start-up, the maps for a leaf size
// and the frames, each beside what the machine needs just to touch or copy
// the same bytes, measured in the same run. The ratio is the figure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "pageturn/MakeFlipFrames.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median time of copying nBytes between two buffers that are already mapped.
double CopyMillis(std::size_t nBytes, int nRounds) {
    std::vector<unsigned char> from(nBytes, 7), to(nBytes, 0);
    std::vector<double> t;
    for (int i = 0; i < nRounds; ++i) {
        const auto a = Clock::now();
        std::memcpy(to.data(), from.data(), nBytes);
        const auto b = Clock::now();
        t.push_back(Millis(a, b));
        from[i % nBytes] ^= to[(i * 7919) % nBytes];  // keep the copies alive
    }
    return Median(t);
}

// Time of writing nBytes of memory the process never had before.
double FreshTouchMillis(std::size_t nBytes) {
    const auto a = Clock::now();
    unsigned char* p = static_cast<unsigned char*>(std::malloc(nBytes));
    std::memset(p, 1, nBytes);
    const auto b = Clock::now();
    volatile unsigned char sink = p[nBytes / 2];
    (void)sink;
    std::free(p);
    return Millis(a, b);
}

std::vector<unsigned char> Face(int w, int h, unsigned seed) {
    std::vector<unsigned char> v(static_cast<std::size_t>(w) * h * 3);
    for (unsigned char& b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return v;
}

}  // namespace

int main() {
    std::printf("Page-curl generator\n\n");

    // Start-up: the first generator of this process meets fresh memory, as the
    // program's own one does; later ones mostly reuse the memory it released.
    const std::size_t nCurveBytes =
        static_cast<std::size_t>(kFlipCurveSets) * 2 * 22 * (3 * kFlipSampleCount * 8 + 2 * kFlipSampleCount * 4);
    const double touch = FreshTouchMillis(nCurveBytes);
    auto a = Clock::now();
    auto first = std::make_unique<CMakeFlipFrames>();
    auto b = Clock::now();
    const double cold = Millis(a, b);
    first.reset();
    std::vector<double> warm;
    for (int i = 0; i < 15; ++i) {
        a = Clock::now();
        auto gen = std::make_unique<CMakeFlipFrames>();
        b = Clock::now();
        warm.push_back(Millis(a, b));
    }
    std::printf("start-up (3 curve sets, 2 banks, 22 frames; %.1f MB of curves)\n", nCurveBytes / 1e6);
    std::printf("  first generator         %8.3f ms   writing as many fresh bytes %8.3f ms   ratio %.2f\n", cold, touch,
                cold / touch);
    std::printf("  later ones (median)     %8.3f ms\n\n", Median(warm));

    std::printf("%-10s %12s %12s %12s %12s %12s %12s %8s\n", "leaf", "PrepMap ms", "frame ms", "worst ms",
                "frames/s", "memcpy ms", "frame/copy", "budget");
    const int sizes[][2] = {{300, 400}, {600, 800}, {1200, 1600}};
    CMakeFlipFrames gen;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        std::vector<unsigned char> face1 = Face(w, h, 1), face2 = Face(w, h, 2);
        int widths[4] = {0, w, w, 0}, heights[4] = {0, h, h, 0};
        unsigned char* pixels[4] = {nullptr, face1.data(), face2.data(), nullptr};
        if (gen.PutPages(2, widths, heights, pixels) != 0) {
            std::printf("%dx%d: pages refused\n", w, h);
            return 1;
        }
        std::vector<double> prep;
        for (int i = 0; i < 7; ++i) {
            a = Clock::now();
            const int r = gen.PrepMap();
            b = Clock::now();
            if (r != 0) return 1;
            prep.push_back(Millis(a, b));
        }

        const std::size_t nBuffer = static_cast<std::size_t>(FlipFrameBufferWidth(w)) * h * 3;
        std::vector<unsigned char> mask(nBuffer), image(nBuffer);
        DirtyRect rc;
        gen.MakeFrame(1, 1, mask.data(), image.data(), &rc);  // the frame buffers
        const int nRounds = w >= 1200 ? 2 : 5;
        int nFrames = 0;
        double worst = 0;
        a = Clock::now();
        for (int round = 0; round < nRounds; ++round) {
            for (int bForward = 0; bForward < 2; ++bForward) {
                for (int k = 0; k < 22; ++k) {
                    const auto f0 = Clock::now();
                    if (gen.MakeFrame(k, bForward, mask.data(), image.data(), &rc) != 0) continue;
                    worst = std::max(worst, Millis(f0, Clock::now()));
                    ++nFrames;
                }
            }
        }
        b = Clock::now();
        const double perFrame = Millis(a, b) / nFrames;
        // The frame's own buffers: picture and mask, 2w x h x 3 bytes each.
        const double copy = CopyMillis(2 * static_cast<std::size_t>(2 * w) * h * 3, 21);
        std::printf("%4dx%-5d %12.3f %12.3f %12.3f %12.1f %12.3f %12.1f %5.0f ms\n", w, h, Median(prep), perFrame,
                    worst, 1000.0 / perFrame, copy, perFrame / copy, 150.0);
        std::printf("%-10s %12.1f (PrepMap / memcpy)\n", "", Median(prep) / copy);
    }
    return 0;
}
