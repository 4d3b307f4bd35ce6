/*
 * Runs the process-wide set-up that must precede any thread.
 */
#include "platform/ProcessStartUp.h"

#include <csignal>

#include "platform/MemoryArenas.h"

namespace platform {

void PrepareProcess() {
    BoundMallocArenas();
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
