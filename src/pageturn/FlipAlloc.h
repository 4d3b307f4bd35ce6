#pragma once
// Memory of the page-curl generator: plain heap blocks with a count of the
// live ones, and a way for tests to make an allocation fail.

#include <cstddef>

// A block of nBytes, or null when nBytes is 0 or memory runs out.
void* FlipAlloc(std::size_t nBytes);
// Releases a block (null is harmless); always null, for the caller to store.
void* FlipFree(void* pBlock);

template <typename T>
T* FlipAllocArray(std::size_t nCount) {
    if (nCount == 0 || nCount > static_cast<std::size_t>(-1) / sizeof(T)) return nullptr;
    return static_cast<T*>(FlipAlloc(nCount * sizeof(T)));
}

template <typename T>
void FlipRelease(T*& pBlock) {
    FlipFree(pBlock);
    pBlock = nullptr;
}

// Blocks allocated and not yet released.
long long FlipLiveBlocks();
// Makes the allocation nAfter allocations from now fail (0: the next one),
// and every one after it too while bKeepFailing; a negative nAfter stops it.
void FlipFailAllocation(long long nAfter, bool bKeepFailing = false);
