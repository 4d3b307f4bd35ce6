#pragma once
// The C library's allocator gives threads that allocate at the same time
// arenas of their own, up to eight per core, and keeps what is freed in them;
// blocks of a megabyte or more it maps and unmaps one by one, or gives back
// when they are freed at an arena's end. The page view's workers come and go
// with every page move, each allocating and freeing page pictures of a
// megabyte or more: without bounds the resident size grows with every arena
// that holds such pictures, and every picture is paid for again in fresh
// pages that the system has to clear.

namespace platform {

// Bounds the number of allocation arenas and keeps picture-sized blocks in
// them for reuse; to be called at start-up, before any thread is started.
// Does nothing where the C library has no such settings.
void BoundMallocArenas();

}  // namespace platform
