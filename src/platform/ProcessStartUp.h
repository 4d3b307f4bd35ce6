#pragma once
// What the process sets up for itself before the application object starts.

namespace platform {

// Bounds the allocator's arenas (MemoryArenas.h) and ignores SIGXFSZ: under a
// file-size limit a write then fails with its reason ("File too large") and
// the save reports it, where the signal would end the program mid-save and
// lose the unsaved tree. Call first thing in main, before any thread starts.
void PrepareProcess();

}  // namespace platform
