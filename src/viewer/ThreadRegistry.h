#pragma once
// The page view's record of its running workers: which ones run, a stop flag
// for each, and how many are still active. A worker leaves the registry after
// its thread function has returned, its locals destroyed: whoever waits for
// the registry to empty may then free what the workers used.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/WorkerThread.h"
#include "viewer/LinkedList.h"

struct ThreadEntry {
    // Shared with the thread itself, so the object stays valid while the entry exists.
    std::shared_ptr<platform::WorkerThread> pThread;
    int nKind;
    std::atomic<bool> bStop;
    platform::ThreadProc pfnThread;
};

void FreeThreadEntry(void* entry);

class CThreadRegistry {
public:
    // More than this many active workers refuse a new one.
    static constexpr int kMaxActiveBeforeRefusal = 10;

    CThreadRegistry();
    ~CThreadRegistry();
    CThreadRegistry(const CThreadRegistry&) = delete;
    CThreadRegistry& operator=(const CThreadRegistry&) = delete;

    // The worker's entry is removed on its own thread once `proc` has returned or thrown.
    platform::WorkerThread* StartThread(platform::ThreadProc proc, void* param, int kind);
    int Unregister(platform::WorkerThread* thread);
    int RequestStop(platform::ThreadProc proc);
    int CountActive();
    bool IsRegistered(platform::WorkerThread* thread);
    bool IsRunning(platform::ThreadProc proc);
    // Only the worker that owns the entry may keep it: only it removes it.
    ThreadEntry* FindEntry(platform::WorkerThread* thread);

    // How many workers have left the registry so far.
    uint64_t Leaves();
    // Until a worker leaves after the count `leaves` (of Leaves()) or `bound`
    // has passed: a leave between the count and the wait is not missed.
    void WaitForLeaveAfter(uint64_t leaves, std::chrono::milliseconds bound);

    // Tests only: every worker waits this long between the end of its
    // thread function and leaving, so that its last steps are slow.
    void SetLeaveDelayForTests(int ms) { m_leaveDelayMs = ms; }

private:
    ThreadEntry* FindLocked(platform::WorkerThread* thread);
    // The calling worker's way out, after its thread function.
    void Leave();

    std::recursive_mutex m_cs;
    LinkedList* m_pEntries;
    std::atomic<int> m_leaveDelayMs{0};
    std::mutex m_leaveLock;
    std::condition_variable m_left;
    uint64_t m_nLeaves = 0;  // guarded by m_leaveLock
};
