#pragma once
// An event that releases one waiter per Set and then resets itself.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

class AutoResetEvent {
public:
    explicit AutoResetEvent(bool signalled = false) : m_signalled(signalled) {}
    void Set();
    void Reset();
    // True when the event was set within `timeoutMs` (it is reset again); false on time-out.
    bool Wait(unsigned timeoutMs);
    // Takes a pending signal without waiting; false when there is none.
    bool TryTake();

    // Tests that run on a fake clock answer every timed wait themselves
    // (typically TryTake, else advancing their clock); empty restores the real wait.
    using WaitHook = std::function<bool(AutoResetEvent& event, unsigned timeoutMs)>;
    static void SetWaitForTesting(WaitHook hook);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled;
};

}  // namespace platform
