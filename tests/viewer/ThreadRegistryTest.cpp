#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "viewer/ThreadRegistry.h"

namespace {

// Workers that follow the registry's calling pattern: find their entry and
// run until asked to stop (or released by the test); the registry removes
// the entry once they have returned.
struct Shared {
    CThreadRegistry* registry;
    std::atomic<bool> release{false};
    std::atomic<int> entered{0};
};

unsigned StoppableWorker(void* param) {
    auto* shared = static_cast<Shared*>(param);
    ThreadEntry* self = shared->registry->FindEntry(platform::WorkerThread::Current());
    shared->entered++;
    while (self && !self->bStop.load() && !shared->release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

unsigned OtherWorker(void* param) { return StoppableWorker(param); }

unsigned ThrowingWorker(void*) {
    throw std::runtime_error("decoder failed");
}

template <typename Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 5000 && !pred(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return pred();
}

TEST(ThreadRegistryTest, ElevenRunAtOnceAndTheTwelfthIsRefused) {
    CThreadRegistry registry;
    Shared shared{&registry};
    for (int i = 0; i < 11; ++i) ASSERT_NE(registry.StartThread(StoppableWorker, &shared, 0), nullptr) << i;
    ASSERT_TRUE(WaitFor([&] { return shared.entered.load() == 11; }));
    EXPECT_EQ(registry.CountActive(), 11);
    EXPECT_EQ(registry.StartThread(StoppableWorker, &shared, 0), nullptr);
    shared.release = true;
    EXPECT_TRUE(WaitFor([&] { return registry.CountActive() == 0; }));
    EXPECT_FALSE(registry.IsRunning(StoppableWorker));
}

TEST(ThreadRegistryTest, PriorityKindsMapToTheirValuesAndOthersAreRefused) {
    CThreadRegistry registry;
    Shared shared{&registry};
    const int kinds[][2] = {{-3, -15}, {-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 15}};
    for (const auto& k : kinds) {
        // The workers wait for the release: an ended worker's object is gone.
        platform::WorkerThread* t = registry.StartThread(StoppableWorker, &shared, k[0]);
        EXPECT_NE(t, nullptr);
        if (!t) continue;
        EXPECT_EQ(t->PriorityKind(), k[0]);
        EXPECT_EQ(t->PriorityValue(), k[1]);
    }
    shared.release = true;
    EXPECT_EQ(registry.StartThread(StoppableWorker, &shared, 4), nullptr);
    EXPECT_EQ(registry.StartThread(StoppableWorker, &shared, -4), nullptr);
    EXPECT_TRUE(WaitFor([&] { return registry.CountActive() == 0; }));
}

// The nice level that a worker finds itself at, read on its own thread.
struct NiceProbe {
    CThreadRegistry* registry;
    std::atomic<int> nice{-100};
};

unsigned NiceWorker(void* param) {
    auto* probe = static_cast<NiceProbe*>(param);
    probe->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    return 0;
}

// The highest kinds run at the process's level, each lower kind further
// below it, the idle kind at the lowest level; nothing runs above the process.
TEST(ThreadRegistryTest, WorkersRunAtTheNiceLevelOfTheirKind) {
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const int kinds[][2] = {{3, 0}, {2, 0}, {1, 2}, {0, 4}, {-1, 6}, {-2, 8}, {-3, 19}};
    for (const auto& k : kinds) {
        CThreadRegistry registry;
        NiceProbe probe{&registry};
        ASSERT_NE(registry.StartThread(NiceWorker, &probe, k[0]), nullptr);
        ASSERT_TRUE(WaitFor([&] { return registry.CountActive() == 0; }));
        EXPECT_EQ(probe.nice.load(), std::min(process + k[1], 19)) << "kind " << k[0];
        EXPECT_EQ(platform::NiceOffsetOfKind(k[0]), k[1]);
    }
}

TEST(ThreadRegistryTest, StopReachesEveryWorkerOfOneFunctionOnly) {
    CThreadRegistry registry;
    Shared shared{&registry};
    registry.StartThread(StoppableWorker, &shared, 0);
    registry.StartThread(StoppableWorker, &shared, 0);
    registry.StartThread(OtherWorker, &shared, 2);
    ASSERT_TRUE(WaitFor([&] { return shared.entered.load() == 3; }));
    registry.RequestStop(StoppableWorker);
    EXPECT_TRUE(WaitFor([&] { return !registry.IsRunning(StoppableWorker); }));
    EXPECT_TRUE(registry.IsRunning(OtherWorker));
    EXPECT_EQ(registry.CountActive(), 1);
    registry.RequestStop(OtherWorker);
    EXPECT_TRUE(WaitFor([&] { return registry.CountActive() == 0; }));
}

TEST(ThreadRegistryTest, NullAndUnknownThreadsChangeNothing) {
    CThreadRegistry registry;
    EXPECT_EQ(registry.Unregister(nullptr), 0);
    EXPECT_EQ(registry.FindEntry(nullptr), nullptr);
    EXPECT_FALSE(registry.IsRegistered(nullptr));
    EXPECT_EQ(registry.RequestStop(OtherWorker), 0);
    EXPECT_EQ(registry.CountActive(), 0);
}

TEST(ThreadRegistryTest, AWorkerThatThrowsStillLeavesTheRegistry) {
    CThreadRegistry registry;
    Shared shared{&registry};
    ASSERT_NE(registry.StartThread(ThrowingWorker, &shared, 0), nullptr);
    EXPECT_TRUE(WaitFor([&] { return !registry.IsRunning(ThrowingWorker); }));
    EXPECT_EQ(registry.CountActive(), 0);
}

// The open waits for the previous document's workers by this wait: it must
// wake at the leave itself, and a leave that came before it must not be
// waited for. Its bound is far beyond the test's time limit, so a wait that
// only ends there fails the test.
TEST(ThreadRegistryTest, AWaitForALeaveEndsAtTheLeaveAndMissesNoneBeforeIt) {
    constexpr auto kNever = std::chrono::hours(1);
    CThreadRegistry registry;
    Shared shared{&registry};
    ASSERT_NE(registry.StartThread(StoppableWorker, &shared, 0), nullptr);
    ASSERT_TRUE(WaitFor([&] { return shared.entered.load() == 1; }));
    const uint64_t before = registry.Leaves();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        registry.RequestStop(StoppableWorker);
    });
    registry.WaitForLeaveAfter(before, kNever);
    stopper.join();
    EXPECT_EQ(registry.Leaves(), before + 1);
    EXPECT_EQ(registry.CountActive(), 0);

    // Left before the wait began.
    ASSERT_NE(registry.StartThread(StoppableWorker, &shared, 0), nullptr);
    const uint64_t second = registry.Leaves();
    ASSERT_TRUE(WaitFor([&] { return shared.entered.load() == 2; }));
    registry.RequestStop(StoppableWorker);
    ASSERT_TRUE(WaitFor([&] { return registry.CountActive() == 0; }));
    registry.WaitForLeaveAfter(second, kNever);
    EXPECT_EQ(registry.Leaves(), second + 1);
}

}  // namespace
