/*
 * Provides the millisecond clock and sleep. Each first looks for a function installed by tests and
 * otherwise uses the steady clock or a thread sleep.
 */
#include "platform/Clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace platform {

namespace {
std::mutex g_mutex;
std::function<uint32_t()> g_now;
std::function<void(uint32_t)> g_sleep;

uint32_t RealNow() {
    using namespace std::chrono;
    // Truncating to 32 bits makes the reading wrap about every 49.7 days; the unsigned subtraction
    // in ElapsedMs still gives the right span across a wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

uint32_t NowMs() {
    std::function<uint32_t()> now;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        now = g_now;
    }
    return now ? now() : RealNow();
}

void SleepMs(uint32_t ms) {
    std::function<void(uint32_t)> sleep;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        sleep = g_sleep;
    }
    if (sleep)
        sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetClockForTesting(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_now = std::move(now);
    g_sleep = std::move(sleep);
}

}  // namespace platform
