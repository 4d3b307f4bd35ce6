#pragma once
// A started worker thread as the page view's registry sees it: an object that
// names the thread, says whether it still runs and stays valid after it ends.

#include <atomic>
#include <functional>
#include <memory>

namespace platform {

using ThreadProc = unsigned (*)(void* param);

// Priority kinds -3 (idle) .. 3 (time critical). On Linux a thread runs at
// the process's nice level for the highest kinds (2 and 3) and a few nice
// steps lower for each kind below them: only lowering needs no privilege.
constexpr int kMinPriorityKind = -3;
constexpr int kMaxPriorityKind = 3;

class WorkerThread : public std::enable_shared_from_this<WorkerThread> {
public:
    // Starts `proc(param)` at once on a kept or new thread, then `leave` on
    // that thread once `proc` has returned or thrown (its locals destroyed)
    // and before the thread counts as ended. Null when the kind is out of
    // range or the thread cannot be started.
    static std::shared_ptr<WorkerThread> Start(ThreadProc proc, void* param, int priorityKind,
                                               std::function<void()> leave = {});

    // The worker object of the calling thread; null on threads not started here.
    static WorkerThread* Current();

    // True from the start until the thread procedure has returned (or thrown).
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
    int PriorityKind() const { return m_priorityKind; }
    // The priority value the kind stands for (-15, -2, -1, 0, 1, 2, 15).
    int PriorityValue() const;
    unsigned ExitCode() const { return m_exitCode.load(std::memory_order_acquire); }

    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

private:
    WorkerThread(ThreadProc proc, void* param, int priorityKind, std::function<void()> leave);
    void Run();

    ThreadProc m_proc;
    void* m_param;
    std::function<void()> m_leave;
    int m_priorityKind;
    std::atomic<bool> m_running{true};
    std::atomic<unsigned> m_exitCode{0};
};

// Maps a priority kind to the value it stands for; false for a kind out of range.
bool PriorityValueOfKind(int kind, int* value);

// How many nice steps below the process's level a thread of the kind runs (0 .. 19).
int NiceOffsetOfKind(int kind);

}  // namespace platform
