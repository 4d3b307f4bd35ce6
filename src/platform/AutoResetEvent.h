#pragma once
// An event that releases one waiter per Set and then resets itself.

#include <condition_variable>
#include <mutex>

namespace platform {

class AutoResetEvent {
public:
    explicit AutoResetEvent(bool signalled = false) : m_signalled(signalled) {}
    void Set();
    void Reset();
    // True when the event was set within `timeoutMs` (it is reset again); false on time-out.
    bool Wait(unsigned timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled;
};

}  // namespace platform
