#pragma once
// Zero-filling allocator with a global count of live blocks, and the
// doubly linked list of untyped elements built on it.

#include <atomic>

extern std::atomic<int> g_nLiveBlocks;

void* CountedAlloc(long long size);
void* CountedFree(void* block);
void FreeBlock(void* element);
