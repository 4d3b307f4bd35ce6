#include "platform/MemoryArenas.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
// The user-interface thread and the workers of one spread share them.
constexpr int kArenas = 2;
}  // namespace

void BoundMallocArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

}  // namespace platform
