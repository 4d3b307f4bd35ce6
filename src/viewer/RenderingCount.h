#pragma once
// The count of display workers that have a spread still to render, which
// decoding ahead waits for. Whoever starts a display worker counts it
// before the start, so a decode worker started right after already sees
// it; the worker adopts that count and gives it back once, when its
// renderings are done or on its way out.

#include <atomic>

class RenderingCount {
public:
    // Counts one more display worker, before its start.
    static void CountStart(std::atomic<int>& count) { ++count; }
    // For a worker that did not start.
    static void UncountStart(std::atomic<int>& count) { --count; }

    // Takes over a count made by CountStart.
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
