#include "platform/MemoryArenas.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {
// The user-interface thread and the workers of one spread share them.
constexpr int kArenas = 2;
// Pictures up to this size come from the arenas rather than mappings of their own.
constexpr int kMappedFrom = 16 << 20;
// Free memory at an arena's end that is kept for the next pictures.
constexpr int kKeptAtEnd = 32 << 20;
}  // namespace

void BoundMallocArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kArenas);
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    mallopt(M_TRIM_THRESHOLD, kKeptAtEnd);
#endif
}

}  // namespace platform
