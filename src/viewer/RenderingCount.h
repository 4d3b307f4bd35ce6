#pragma once
// The count of display workers that have a spread still to render, and of
// their paints still to run, which decoding ahead waits for. Whoever starts
// a display worker counts it before the start, so that a decode worker
// started before the display worker, or right after it, already sees it;
// the worker adopts that count and gives it back once, when its renderings
// are done or on its way out.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/Clock.h"

// The count, and a wake for those who wait for it to drop to zero: a
// waiter that polled would take the processor from the renderings it waits
// for, again and again.
class RenderingGauge {
public:
    int Count() const { return m_count.load(); }
    void Add() { ++m_count; }
    void Remove() {
        if (--m_count > 0) return;
        { std::lock_guard<std::mutex> lock(m_lock); }
        m_zero.notify_all();
    }
    // Until the count is zero, `stop` says so (asked every `poll`), pages
    // are awaited, or `bound` has passed on the program's clock; true when
    // the count is zero.
    bool WaitForZero(std::chrono::milliseconds bound, std::chrono::milliseconds poll,
                     const std::function<bool()>& stop) {
        const uint32_t start = platform::NowMs();
        const auto boundMs = static_cast<uint32_t>(bound.count());
        std::unique_lock<std::mutex> lock(m_lock);
        while (m_count.load() > 0) {
            if (m_awaiting.load() > 0 || stop()) return false;
            const uint32_t waited = platform::ElapsedMs(start, platform::NowMs());
            if (waited >= boundMs) {
                ++m_waitsRunOut;
                return false;
            }
            m_zero.wait_for(lock, std::min(poll, std::chrono::milliseconds(boundMs - waited)));
        }
        return true;
    }
    // The waits that ended at their bound with renderings or paints still
    // counted: each held decoding ahead back for the whole bound.
    int WaitsRunOut() const { return m_waitsRunOut.load(); }

private:
    friend class PagesAwaited;
    void BeginAwaiting() {
        ++m_awaiting;
        { std::lock_guard<std::mutex> lock(m_lock); }
        m_zero.notify_all();
    }
    void EndAwaiting() { --m_awaiting; }

    std::atomic<int> m_count{0};
    // Waits for decoded pages under way (see PagesAwaited).
    std::atomic<int> m_awaiting{0};
    std::atomic<int> m_waitsRunOut{0};
    std::mutex m_lock;
    std::condition_variable m_zero;
};

// Held while a thread waits for decoded pages: the user-interface thread in
// a page move, a display worker for its spread. Meanwhile decoding ahead
// waits for no rendering and no paint, since the waiter may be the very
// thread that would run them, and the wait would go round in a circle.
class PagesAwaited {
public:
    explicit PagesAwaited(RenderingGauge& gauge) : m_gauge(gauge) { m_gauge.BeginAwaiting(); }
    ~PagesAwaited() { m_gauge.EndAwaiting(); }
    PagesAwaited(const PagesAwaited&) = delete;
    PagesAwaited& operator=(const PagesAwaited&) = delete;

private:
    RenderingGauge& m_gauge;
};

// A count made for a display worker about to be started; given back unless
// a started worker took it over.
class PendingRendering {
public:
    explicit PendingRendering(RenderingGauge& gauge) : m_gauge(gauge) { m_gauge.Add(); }
    ~PendingRendering() {
        if (!m_handedOver) m_gauge.Remove();
    }
    PendingRendering(const PendingRendering&) = delete;
    PendingRendering& operator=(const PendingRendering&) = delete;

    void HandOver() { m_handedOver = true; }

private:
    RenderingGauge& m_gauge;
    bool m_handedOver = false;
};

// A display worker's count, taken over from the PendingRendering of its start.
class RenderingCount {
public:
    explicit RenderingCount(RenderingGauge& gauge) : m_gauge(gauge) {}
    ~RenderingCount() { Release(); }
    RenderingCount(const RenderingCount&) = delete;
    RenderingCount& operator=(const RenderingCount&) = delete;

    void Release() {
        if (m_held) m_gauge.Remove();
        m_held = false;
    }

private:
    RenderingGauge& m_gauge;
    bool m_held = true;
};
