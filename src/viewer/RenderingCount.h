#pragma once
// The count of display workers that have a spread still to render, which
// decoding ahead waits for. Whoever starts a display worker counts it
// before the start, so that a decode worker started before the display
// worker, or right after it, already sees it; the worker adopts that count
// and gives it back once, when its renderings are done or on its way out.

#include <atomic>

// A count made for a display worker about to be started; given back unless
// a started worker took it over.
class PendingRendering {
public:
    explicit PendingRendering(std::atomic<int>& count) : m_count(count) { ++m_count; }
    ~PendingRendering() {
        if (!m_handedOver) --m_count;
    }
    PendingRendering(const PendingRendering&) = delete;
    PendingRendering& operator=(const PendingRendering&) = delete;

    void HandOver() { m_handedOver = true; }

private:
    std::atomic<int>& m_count;
    bool m_handedOver = false;
};

// A display worker's count, taken over from the PendingRendering of its start.
class RenderingCount {
public:
    explicit RenderingCount(std::atomic<int>& count) : m_count(count) {}
    ~RenderingCount() { Release(); }
    RenderingCount(const RenderingCount&) = delete;
    RenderingCount& operator=(const RenderingCount&) = delete;

    void Release() {
        if (m_held) --m_count;
        m_held = false;
    }

private:
    std::atomic<int>& m_count;
    bool m_held = true;
};
