/*
 * Starts WorkerThread objects on pooled threads at a nice offset derived from their priority kind.
 * Start checks the kind, builds the object and hands the pool a lambda that holds a shared_ptr
 * copy. Run then sets a thread-local pointer so Current can find the object, calls the procedure
 * and the leave callback, and finally publishes the exit code and clears the running flag.
 */
#include "platform/WorkerThread.h"

#include <cstdio>
#include <exception>

#include "platform/ThreadPool.h"

namespace platform {

namespace {

// Set only while Run executes, so it is null on a pooled thread between jobs.
thread_local WorkerThread* t_current = nullptr;

// Nice steps per priority level below the highest kind.
constexpr int kNiceStepsPerLevel = 2;
constexpr int kLowestNice = 19;

}  // namespace

bool PriorityValueOfKind(int kind, int* value) {
    // Indexed by kind minus kMinPriorityKind: kind -3 gives -15, kind 0 gives 0 and kind 3 gives
    // 15.
    static const int kValues[] = {-15, -2, -1, 0, 1, 2, 15};
    if (kind < kMinPriorityKind || kind > kMaxPriorityKind) return false;
    *value = kValues[kind - kMinPriorityKind];
    return true;
}

int NiceOffsetOfKind(int kind) {
    int value = 0;
    if (!PriorityValueOfKind(kind, &value)) return 0;
    const int highest = 2;
    if (value >= highest) return 0;
    // The idle kind stands for a value far below the others: the lowest level.
    if (value < -2) return kLowestNice;
    // Worked values: kind -1 (value -1) gives 2*(2-(-1)) = 6, kind 1 gives 2, kinds 2 and 3 give
    // 0, and kind -3 gives 19.
    return kNiceStepsPerLevel * (highest - value);
}

WorkerThread::WorkerThread(ThreadProc proc, void* param, int priorityKind, std::function<void()> leave)
    : m_proc(proc), m_param(param), m_leave(std::move(leave)), m_priorityKind(priorityKind) {}

int WorkerThread::PriorityValue() const {
    int value = 0;
    // The constructor is private and Start checks the kind before constructing, so this lookup
    // always succeeds.
    PriorityValueOfKind(m_priorityKind, &value);
    return value;
}

std::shared_ptr<WorkerThread> WorkerThread::Start(ThreadProc proc, void* param, int priorityKind,
                                                 std::function<void()> leave) {
    int value = 0;
    if (!proc || !PriorityValueOfKind(priorityKind, &value)) return nullptr;
    std::shared_ptr<WorkerThread> worker(new WorkerThread(proc, param, priorityKind, std::move(leave)));
    // The thread keeps its own reference, so the object outlives both sides.
    if (!RunOnPooledThread(NiceOffsetOfKind(priorityKind), [worker] { worker->Run(); })) return nullptr;
    return worker;
}

WorkerThread* WorkerThread::Current() { return t_current; }

void WorkerThread::Run() {
    t_current = this;
    // Stays 1 when the procedure throws.
    unsigned code = 1;
    try {
        code = m_proc(m_param);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker thread ended by an exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "worker thread ended by an exception\n");
    }
    // The leave callback runs before the running flag is cleared. The exit code is stored before
    // the flag, so a reader whose acquire load sees IsRunning false also sees the code and knows
    // leave has finished.
    if (m_leave) m_leave();
    m_exitCode.store(code, std::memory_order_release);
    m_running.store(false, std::memory_order_release);
    t_current = nullptr;
}

}  // namespace platform
