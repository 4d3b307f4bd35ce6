/*
 * Hands out zero-filled blocks through calloc and frees them, keeping g_nLiveBlocks equal to the
 * blocks given out and not yet freed.
 */
#include "viewer/CountedAlloc.h"

#include <cstdlib>

std::atomic<int> g_nLiveBlocks{0};

void* CountedAlloc(long long size) {
    // Negative sizes, and sizes beyond size_t, give null without changing the count.
    if (size < 0 || static_cast<unsigned long long>(size) > SIZE_MAX) return nullptr;
    // calloc(0) may give null; every successful call must give a block.
    void* block = std::calloc(1, size == 0 ? 1 : static_cast<size_t>(size));
    if (block) g_nLiveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void* CountedFree(void* block) {
    if (block) {
        std::free(block);
        g_nLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    }
    // Always null, so assigning the result back clears the caller's pointer.
    return nullptr;
}

void FreeBlock(void* element) { CountedFree(element); }
