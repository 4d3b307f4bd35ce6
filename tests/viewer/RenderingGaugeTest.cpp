// The rendering count that decoding ahead waits for: it must wake the waiter
// when the count drops to zero, and never hold it past a stop or the bound.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "viewer/RenderingCount.h"

namespace {

using std::chrono::milliseconds;

// Neither a bound nor a poll of this length comes within a test.
constexpr milliseconds kHour = std::chrono::hours(1);
// Far longer than the test takes; it only keeps a fault from hanging it.
constexpr auto kGiveUp = std::chrono::seconds(60);

bool Within(std::chrono::steady_clock::time_point giveUp) { return std::chrono::steady_clock::now() < giveUp; }

}  // namespace

TEST(RenderingGauge, TheLastCountGivenBackWakesTheWaiter) {
    RenderingGauge gauge;
    // A display worker's count, and one more for its posted paint.
    PendingRendering pending(gauge);
    gauge.Add();
    std::atomic<bool> asked{false};
    std::atomic<bool> returned{false};
    bool rescued = false;
    std::thread worker([&] {
        pending.HandOver();
        { RenderingCount adopted(gauge); }
        // The waiter asks with the gauge's lock held, until it sleeps: the
        // last count comes while it sleeps, and only the wake can end it.
        while (!asked) std::this_thread::yield();
        gauge.Remove();
        const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
        while (!returned && Within(giveUp)) std::this_thread::sleep_for(milliseconds(1));
        if (returned) return;
        // Not woken: a page waiter's wake ends the wait, and the test fails.
        rescued = true;
        const PagesAwaited rescue(gauge);
    });
    const bool zero = gauge.WaitForZero(kHour, kHour, [&] {
        asked = true;
        return false;
    });
    returned = true;
    worker.join();
    EXPECT_TRUE(zero);
    EXPECT_FALSE(rescued) << "the count's drop did not wake the waiter";
    EXPECT_EQ(gauge.Count(), 0);
    EXPECT_EQ(gauge.WaitsRunOut(), 0);
}

TEST(RenderingGauge, AStopEndsTheWaitWhileCounted) {
    RenderingGauge gauge;
    PendingRendering held(gauge);
    int asked = 0;
    // A wait that ignored the stop would run out at the give-up instead.
    const auto bound = std::chrono::duration_cast<milliseconds>(kGiveUp);
    EXPECT_FALSE(gauge.WaitForZero(bound, milliseconds(5), [&] { return ++asked > 1; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(gauge.WaitsRunOut(), 0);
    EXPECT_EQ(gauge.Count(), 1);

    RenderingGauge idle;
    EXPECT_TRUE(idle.WaitForZero(milliseconds(0), milliseconds(5), [] { return true; }));
}

// The bound is kept on the program's clock, here one that moves 10 ms at
// each reading: the wait runs out at its third look, and is counted.
TEST(RenderingGauge, TheBoundEndsTheWaitWhileCountedAndIsCounted) {
    std::atomic<uint32_t> now{5000};
    platform::SetClockForTesting([&] { return now += 10; }, nullptr);
    RenderingGauge gauge;
    PendingRendering held(gauge);
    int asked = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    EXPECT_FALSE(gauge.WaitForZero(milliseconds(30), milliseconds(1), [&] {
        ++asked;
        return !Within(giveUp);
    }));
    platform::SetClockForTesting(nullptr, nullptr);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(gauge.WaitsRunOut(), 1);
    EXPECT_EQ(gauge.Count(), 1);
}
