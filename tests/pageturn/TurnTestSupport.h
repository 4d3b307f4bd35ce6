#pragma once
// Helpers of the page-turn tests: pictures whose pixels name their page and
// column, reading them back from the top, a pane that paints on a fake
// clock, and the frame's host with a chosen style.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "pageturn/PageTurn.h"
#include "pageturn/TurnHost.h"
#include "pageturn/TurnPane.h"
#include "platform/AutoResetEvent.h"
#include "platform/Clock.h"

namespace turntest {

// A w x h picture of page `page`: blue = page, green = column % 256, red = column / 256.
inline RgbImage* PagePicture(int page, int w, int h) {
    RgbImage* image = CreateSolidImage(w, h, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = image->pData + 3 * (static_cast<size_t>(y) * w + x);
            p[0] = static_cast<unsigned char>(page);
            p[1] = static_cast<unsigned char>(x % 256);
            p[2] = static_cast<unsigned char>(x / 256);
        }
    return image;
}

// The pixel at column x, row y counted from the top.
inline const unsigned char* PixelAt(const RgbImage* image, int x, int y) {
    return image->pData + 3 * (static_cast<size_t>(image->nHeight - 1 - y) * image->nWidth + x);
}

// Page and column that a PagePicture pixel came from.
struct Origin {
    int page;
    int column;
    bool operator==(const Origin& o) const { return page == o.page && column == o.column; }
};
inline Origin OriginAt(const RgbImage* image, int x, int y) {
    const unsigned char* p = PixelAt(image, x, y);
    return Origin{p[0], p[1] + 256 * p[2]};
}

// Runs of equal page along row y, as {page, first x, last x, first column}.
struct Run {
    int page;
    int from;
    int to;
    int column;
};
inline std::vector<Run> RunsOfRow(const RgbImage* image, int y) {
    std::vector<Run> runs;
    for (int x = 0; x < image->nWidth; ++x) {
        const Origin o = OriginAt(image, x, y);
        if (!runs.empty() && runs.back().page == o.page && runs.back().to == x - 1) {
            runs.back().to = x;
        } else {
            runs.push_back(Run{o.page, x, x, o.column});
        }
    }
    return runs;
}

class FakeHost : public TurnHost {
public:
    int TurnStyle() const override { return style; }
    int style = TURN_STYLE_ROLLING;
};

// A millisecond clock that moves only when slept on, painted on or waited
// on; waits for paint that never comes take their whole time-out at once.
class FakeClock {
public:
    FakeClock() {
        platform::SetClockForTesting([this] { return Now(); }, [this](uint32_t ms) { Advance(ms); });
        platform::AutoResetEvent::SetWaitForTesting([this](platform::AutoResetEvent& event, unsigned ms) {
            ++m_waits;
            if (event.TryTake()) return true;
            Advance(ms);
            return false;
        });
    }
    ~FakeClock() {
        platform::SetClockForTesting({}, {});
        platform::AutoResetEvent::SetWaitForTesting({});
    }
    uint32_t Now() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    void Advance(uint32_t ms) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += ms;
    }
    // The waits for a paint so far.
    int Waits() const { return m_waits; }

private:
    std::mutex m_mutex;
    uint32_t m_now = 100000;
    std::atomic<int> m_waits{0};
};

// The view's side of a turn: a spread of two page pictures and a painter
// that, at each repaint, notes the frame, takes its time on the fake clock
// and sets the paint-done event as a painter does, unless told not to paint.
// The packed bytes of a generator frame of rectangle `rect`.
inline std::vector<unsigned char> LeafBytes(const PixelRect& rect, const unsigned char* pixels) {
    if (!pixels || rect.left < 0) return {};
    return std::vector<unsigned char>(pixels, pixels + 3 * rect.Width() * rect.Height());
}

class FakePane : public TurnPane {
public:
    explicit FakePane(CPageTurn& turn, FakeClock& clock) : m_turn(turn), m_clock(clock) { m_turn.SetPane(this); }
    ~FakePane() override {
        FreeRgbImage(left);
        FreeRgbImage(right);
        FreeRgbImage(shown);
    }

    void ShowSpread(int leftPage, int w, int h) {
        FreeRgbImage(left);
        FreeRgbImage(right);
        left = PagePicture(leftPage, w, h);
        right = PagePicture(leftPage + 1, w, h);
        L = leftPage;
    }

    const RgbImage* LeftImage() const override { return left; }
    const RgbImage* RightImage() const override { return right; }
    int LeftPage() const override { return L; }
    int PageCount() const override { return n; }
    RgbImage* GetPageSubImage(int page, int fullW, int fullH, int, int, int, int) override {
        rendered.push_back(page);
        return PagePicture(page, fullW, fullH);
    }
    RgbImage* CreateBackgroundImage(int w, int h) const override {
        return backgroundFails ? nullptr : CreateSolidImage(w, h, 128, 128, 128);
    }
    bool RunMustStop() override { return closing || stopRequested; }
    bool CanPaint() const override { return paintable; }
    void RequestRepaint() override {
        ++repaints;
        if (m_turn.m_bTurning != 1 || m_turn.m_nFrame < 0) return;
        const int index = static_cast<int>(frames.size());
        frames.push_back(m_turn.m_nFrame);
        dirty.push_back(m_turn.m_rcDirty[0]);
        const RgbImage* leaf = m_turn.ppFlipSubImage[0];
        leaves.push_back(LeafBytes(m_turn.m_rcDirty[0], leaf ? leaf->pData : nullptr));
        if (closeAfterFrames == index + 1) closing = true;
        if (stopAfterFrames == index + 1) stopRequested = true;
        if (!paintable) return;
        const uint32_t ms = paintMs ? paintMs(index) : 1;
        if (ms >= CPageTurn::kPaintWaitMs) return;  // never painted: the wait runs out
        m_clock.Advance(ms);
        if (m_turn.m_bPaintDoneOpen) m_turn.m_paintDone.Set();
    }
    void ComposeShownImage() override {
        ++composed;
        FreeRgbImage(shown);
        shown = JoinImages(left, right);
    }
    void RestoreInput() override { ++inputRestored; }

    RgbImage* left = nullptr;
    RgbImage* right = nullptr;
    RgbImage* shown = nullptr;
    int L = 0;
    int n = 20;
    bool closing = false;
    // The worker that runs the turn has been asked to stop.
    bool stopRequested = false;
    // A pane 0 pixels wide or hidden paints nothing.
    bool paintable = true;
    bool backgroundFails = false;
    int closeAfterFrames = -1;
    int stopAfterFrames = -1;
    // Time the painting of frame number k (in the order shown) takes.
    std::function<uint32_t(int k)> paintMs;
    std::vector<int> frames;
    std::vector<PixelRect> dirty;
    // The packed leaf picture of each Natural frame shown.
    std::vector<std::vector<unsigned char>> leaves;
    std::vector<int> rendered;
    int repaints = 0;
    int composed = 0;
    int inputRestored = 0;

private:
    CPageTurn& m_turn;
    FakeClock& m_clock;
};

}  // namespace turntest
