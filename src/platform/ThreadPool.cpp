#include "platform/ThreadPool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kLowestNice = 19;
// A kept thread ends after this long without work, and no more than this
// many wait at a time.
constexpr auto kIdleTime = std::chrono::seconds(30);
constexpr size_t kMaxIdle = 8;

// The nice level of the process: that of its main thread, whichever thread asks.
int ProcessNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    return errno == 0 ? nice : 0;
}

// A failure leaves the calling thread at the level it inherited.
void LowerCallingThread(int niceOffset) {
    const int nice = std::min(ProcessNice() + niceOffset, kLowestNice);
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

struct IdleThread {
    int niceOffset;
    std::function<void()> job;
    std::condition_variable wake;
};

class Pool {
public:
    bool Run(int niceOffset, std::function<void()>& job) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const auto idle = std::find_if(m_idle.begin(), m_idle.end(),
                                           [&](const IdleThread* t) { return t->niceOffset == niceOffset; });
            if (idle != m_idle.end()) {
                IdleThread* thread = *idle;
                m_idle.erase(idle);
                thread->job = std::move(job);
                thread->wake.notify_one();
                return true;
            }
        }
        try {
            std::thread([this, niceOffset, first = std::move(job)]() mutable { Serve(niceOffset, std::move(first)); })
                .detach();
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    int Idle(int niceOffset) {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<int>(std::count_if(m_idle.begin(), m_idle.end(),
                                               [&](const IdleThread* t) { return t->niceOffset == niceOffset; }));
    }

private:
    void Serve(int niceOffset, std::function<void()> job) {
        LowerCallingThread(niceOffset);
        IdleThread self{niceOffset, nullptr, {}};
        while (job) {
            job();
            job = nullptr;
            std::unique_lock<std::mutex> lock(m_lock);
            if (m_idle.size() >= kMaxIdle) return;
            m_idle.push_back(&self);
            if (!self.wake.wait_for(lock, kIdleTime, [&] { return self.job != nullptr; })) {
                m_idle.erase(std::find(m_idle.begin(), m_idle.end(), &self));
                return;
            }
            job = std::move(self.job);
            self.job = nullptr;
        }
    }

    std::mutex m_lock;
    std::vector<IdleThread*> m_idle;
};

// Never destroyed: kept threads may still wait on it while the process ends.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

bool RunOnPooledThread(int niceOffset, std::function<void()> job) { return ThePool().Run(niceOffset, job); }

int IdlePooledThreads(int niceOffset) { return ThePool().Idle(niceOffset); }

}  // namespace platform
