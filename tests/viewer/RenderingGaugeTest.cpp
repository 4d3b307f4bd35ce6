// The rendering count that decoding ahead waits for: it must wake the waiter
// when the count drops to zero, and never hold it past a stop or the bound.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "viewer/RenderingCount.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

}  // namespace

TEST(RenderingGauge, TheLastCountGivenBackWakesTheWaiter) {
    RenderingGauge gauge;
    // A display worker's count, and one more for its posted paint.
    PendingRendering pending(gauge);
    gauge.Add();
    std::thread worker([&] {
        pending.HandOver();
        { RenderingCount adopted(gauge); }
        std::this_thread::sleep_for(milliseconds(20));
        gauge.Remove();
    });
    const auto start = Clock::now();
    // The poll is far longer than the test: only the wake can end the wait in time.
    EXPECT_TRUE(gauge.WaitForZero(milliseconds(20000), milliseconds(20000), [] { return false; }));
    EXPECT_LT(MsSince(start), 5000);
    EXPECT_EQ(gauge.Count(), 0);
    worker.join();
}

TEST(RenderingGauge, AStopOrTheBoundEndsTheWaitWhileCounted) {
    struct Case {
        const char* what;
        milliseconds bound;
        bool stopAfterFirstAsk;
    };
    const Case cases[] = {{"stopped", milliseconds(20000), true}, {"bound passed", milliseconds(30), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderingGauge gauge;
        PendingRendering held(gauge);
        int asked = 0;
        const auto start = Clock::now();
        EXPECT_FALSE(gauge.WaitForZero(c.bound, milliseconds(5), [&] { return c.stopAfterFirstAsk && ++asked > 1; }));
        EXPECT_LT(MsSince(start), 5000);
        EXPECT_EQ(gauge.Count(), 1);
    }
    RenderingGauge idle;
    EXPECT_TRUE(idle.WaitForZero(milliseconds(0), milliseconds(5), [] { return true; }));
}
