// Kept threads: a finished worker's thread takes the next job of its level,
// never one that would need it raised.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ThreadPool.h"

namespace {

struct Seen {
    std::atomic<long> thread{0};
    std::atomic<int> nice{-100};
    std::atomic<bool> done{false};
};

bool RunAndWait(int niceOffset, Seen& seen) {
    const bool started = platform::RunOnPooledThread(niceOffset, [&seen] {
        seen.thread = syscall(SYS_gettid);
        seen.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        seen.done = true;
    });
    // The thread files itself as idle right after the job; the give-up only
    // keeps a fault from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(seen.done && platform::IdlePooledThreads(niceOffset) > 0) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return started && seen.done && platform::IdlePooledThreads(niceOffset) > 0;
}

}  // namespace

TEST(ThreadPoolTest, AThreadIsKeptForJobsOfItsOwnLevelOnly) {
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    Seen first, second, higher;
    ASSERT_TRUE(RunAndWait(5, first));
    ASSERT_TRUE(RunAndWait(5, second));
    EXPECT_EQ(second.thread.load(), first.thread.load());
    EXPECT_EQ(second.nice.load(), std::min(process + 5, 19));
    ASSERT_TRUE(RunAndWait(0, higher));
    EXPECT_NE(higher.thread.load(), first.thread.load());
    EXPECT_EQ(higher.nice.load(), process);
}
