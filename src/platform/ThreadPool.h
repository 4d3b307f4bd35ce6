#pragma once
// Threads kept after their work for the next one. The page view starts
// several short workers for every page move; a thread that is kept waits to
// be woken instead of being created anew, which on a busy machine is what
// makes a worker start late.

#include <functional>

namespace platform {

// Runs `job` on a kept thread whose nice level lies `niceOffset` steps below
// the process's own, or else on a new thread that it lowers so far; false
// when no thread can be started. Threads are kept per level, since a
// thread's level can be lowered but not raised again without privileges.
bool RunOnPooledThread(int niceOffset, std::function<void()> job);

// The kept threads that wait for a job at that level.
int IdlePooledThreads(int niceOffset);

}  // namespace platform
