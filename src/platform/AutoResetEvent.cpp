/*
 * Implements a self-resetting event over a mutex-guarded flag and a condition variable. Set raises
 * the flag, and Wait or TryTake consume it. A process-wide hook can answer timed waits instead.
 */
#include "platform/AutoResetEvent.h"

#include <chrono>

namespace platform {

namespace {
std::mutex g_hookMutex;
AutoResetEvent::WaitHook g_waitHook;
}  // namespace

void AutoResetEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
    }
    m_cv.notify_one();
}

void AutoResetEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
}

bool AutoResetEvent::TryTake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool was = m_signalled;
    m_signalled = false;
    return was;
}

bool AutoResetEvent::Wait(unsigned timeoutMs) {
    WaitHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_waitHook;
    }
    // With a hook installed, the hook alone decides the result; the flag is neither waited on nor
    // cleared here.
    if (hook) return hook(*this, timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_signalled; }))
        return false;
    m_signalled = false;
    return true;
}

void AutoResetEvent::SetWaitForTesting(WaitHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_waitHook = std::move(hook);
}

}  // namespace platform
