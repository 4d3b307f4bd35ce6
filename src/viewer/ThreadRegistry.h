#pragma once
// The page view's record of its running workers: which ones run, a stop flag
// for each, and how many are still active. Workers remove their own entry.

#include <atomic>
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

    platform::WorkerThread* StartThread(platform::ThreadProc proc, void* param, int kind);
    int Unregister(platform::WorkerThread* thread);
    int RequestStop(platform::ThreadProc proc);
    int CountActive();
    bool IsRegistered(platform::WorkerThread* thread);
    bool IsRunning(platform::ThreadProc proc);
    // Only the worker that owns the entry may keep it: only it removes it.
    ThreadEntry* FindEntry(platform::WorkerThread* thread);

private:
    ThreadEntry* FindLocked(platform::WorkerThread* thread);

    std::recursive_mutex m_cs;
    LinkedList* m_pEntries;
};

// Removes the calling worker's entry on every way out of its thread function.
class RegistryExitGuard {
public:
    explicit RegistryExitGuard(CThreadRegistry& registry)
        : m_registry(registry), m_thread(platform::WorkerThread::Current()) {}
    ~RegistryExitGuard() { m_registry.Unregister(m_thread); }
    RegistryExitGuard(const RegistryExitGuard&) = delete;
    RegistryExitGuard& operator=(const RegistryExitGuard&) = delete;

private:
    CThreadRegistry& m_registry;
    platform::WorkerThread* m_thread;
};
