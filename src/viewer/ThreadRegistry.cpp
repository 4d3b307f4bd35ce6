/*
 * Keeps a list of entries for the page view's worker threads, each guarded by the recursive mutex
 * m_cs. StartThread allocates and links an entry, then starts the thread with a callback that runs
 * Leave on that worker once its function ends. Leave unlinks and frees the entry and raises a
 * leave count. That count has its own mutex and condition variable, so a caller can read Leaves()
 * and then WaitForLeaveAfter without missing a departure in between.
 */
#include "viewer/ThreadRegistry.h"

#include <new>

#include "platform/Clock.h"

namespace {

ThreadEntry* NewEntry() {
    // The entry is built in place in a counted block, and allocation failure gives null.
    // DeleteEntry undoes this by running the destructor and then CountedFree.
    void* block = CountedAlloc(sizeof(ThreadEntry));
    return block ? new (block) ThreadEntry() : nullptr;
}

void DeleteEntry(ThreadEntry* entry) {
    if (!entry) return;
    entry->~ThreadEntry();
    CountedFree(entry);
}

}  // namespace

void FreeThreadEntry(void* entry) { DeleteEntry(static_cast<ThreadEntry*>(entry)); }

CThreadRegistry::CThreadRegistry() : m_pEntries(ListCreate(FreeThreadEntry)) {}

CThreadRegistry::~CThreadRegistry() {
    if (m_pEntries) m_pEntries = ListDestroy(m_pEntries);
}

platform::WorkerThread* CThreadRegistry::StartThread(platform::ThreadProc proc, void* param, int kind) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    // The recursive mutex lets CountActive lock again here. A new worker is refused once 11 or
    // more are active.
    if (!m_pEntries || CountActive() > kMaxActiveBeforeRefusal) return nullptr;
    int priority = 0;
    // An unknown kind is refused before anything is allocated.
    if (!platform::PriorityValueOfKind(kind, &priority)) return nullptr;
    ThreadEntry* entry = NewEntry();
    if (!entry) return nullptr;
    // The list node is made before the thread starts, so a registered
    // worker always finds its entry and an unlisted thread never runs.
    if (ListPushFront(m_pEntries, entry, 0) != 0) {
        DeleteEntry(entry);
        return nullptr;
    }
    // These fields are set while m_cs is still held. The new worker's Unregister needs m_cs, so it
    // cannot look for its entry until StartThread returns.
    entry->nKind = kind;
    entry->pfnThread = proc;
    entry->pThread = platform::WorkerThread::Start(proc, param, kind, [this] { Leave(); });
    if (!entry->pThread) {
        // The front node is the entry pushed above, since m_cs kept other starts from pushing in
        // between.
        ListRemove(m_pEntries, m_pEntries->pHead->pNext.load(), kListTakeElement);
        DeleteEntry(entry);
        return nullptr;
    }
    return entry->pThread.get();
}

void CThreadRegistry::Leave() {
    if (const int delay = m_leaveDelayMs.load()) platform::SleepMs(delay);
    // Current() names the calling worker, so each worker removes only its own entry.
    Unregister(platform::WorkerThread::Current());
}

ThreadEntry* CThreadRegistry::FindLocked(platform::WorkerThread* thread) {
    if (!thread || !m_pEntries) return nullptr;
    ListIterator it;
    // Linear search by thread pointer; callers hold m_cs.
    for (auto* e = static_cast<ThreadEntry*>(ListFirst(m_pEntries, &it)); e;
         e = static_cast<ThreadEntry*>(ListNext(&it)))
        if (e->pThread.get() == thread) return e;
    return nullptr;
}

int CThreadRegistry::Unregister(platform::WorkerThread* thread) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!thread || !m_pEntries) return 0;
    ListIterator it;
    for (auto* e = static_cast<ThreadEntry*>(ListFirst(m_pEntries, &it)); e;
         e = static_cast<ThreadEntry*>(ListNext(&it))) {
        if (e->pThread.get() == thread) {
            // Freeing the entry also drops its shared pointer to the thread object.
            DeleteEntry(static_cast<ThreadEntry*>(ListRemove(m_pEntries, it.pCur, kListTakeElement)));
            // Under m_cs: once the registry is seen empty it may be destroyed,
            // so the leaving worker touches nothing of it after this lock.
            {
                std::lock_guard<std::mutex> leaving(m_leaveLock);
                // The count changes under m_leaveLock, so WaitForLeaveAfter's predicate cannot
                // miss it.
                ++m_nLeaves;
            }
            m_left.notify_all();
            break;
        }
    }
    return 0;
}

uint64_t CThreadRegistry::Leaves() {
    std::lock_guard<std::mutex> lock(m_leaveLock);
    return m_nLeaves;
}

void CThreadRegistry::WaitForLeaveAfter(uint64_t leaves, std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(m_leaveLock);
    // A count that already differs returns at once; otherwise the wait ends on a leave or after
    // `bound`.
    m_left.wait_for(lock, bound, [&] { return m_nLeaves != leaves; });
}

int CThreadRegistry::RequestStop(platform::ThreadProc proc) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!m_pEntries) return 0;
    ListIterator it;
    for (auto* e = static_cast<ThreadEntry*>(ListFirst(m_pEntries, &it)); e;
         e = static_cast<ThreadEntry*>(ListNext(&it)))
        if (e->pfnThread == proc && e->pThread) e->bStop.store(true);
    return 0;
}

int CThreadRegistry::CountActive() {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!m_pEntries) return 0;
    int active = 0;
    ListIterator it;
    for (auto* e = static_cast<ThreadEntry*>(ListFirst(m_pEntries, &it)); e;
         e = static_cast<ThreadEntry*>(ListNext(&it)))
        if (e->pThread && e->pThread->IsRunning()) ++active;
    return active;
}

bool CThreadRegistry::IsRegistered(platform::WorkerThread* thread) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    return FindLocked(thread) != nullptr;
}

bool CThreadRegistry::IsRunning(platform::ThreadProc proc) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!m_pEntries) return false;
    ListIterator it;
    for (auto* e = static_cast<ThreadEntry*>(ListFirst(m_pEntries, &it)); e;
         e = static_cast<ThreadEntry*>(ListNext(&it)))
        if (e->pfnThread == proc) return true;
    return false;
}

ThreadEntry* CThreadRegistry::FindEntry(platform::WorkerThread* thread) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    return FindLocked(thread);
}
