#pragma once
// The C library's allocator gives threads that allocate at the same time
// arenas of their own, up to eight per core, and keeps what is freed in them.
// The page view starts several short-lived workers per page move, each
// freeing page pictures of a megabyte or more: without a bound the resident
// size grows with every arena that holds such pictures.

namespace platform {

// Bounds the number of allocation arenas; to be called at start-up, before
// any thread is started. Does nothing where the C library has no such bound.
void BoundMallocArenas();

}  // namespace platform
