/*
 * Wraps malloc and free with an atomic count of live blocks and a countdown that makes a chosen
 * allocation fail. A zero-byte request returns null before the countdown is read, so it never uses
 * up a step.
 */
#include "pageturn/FlipAlloc.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long long> g_nLive{0};
std::atomic<long long> g_nFailCountdown{-1};
std::atomic<bool> g_bKeepFailing{false};

bool ShouldFail() {
    // -1 means off. With bKeepFailing set, the counter stays at 0 and every later call fails.
    long long n = g_nFailCountdown.load();
    if (n < 0) return false;
    if (n == 0) {
        if (!g_bKeepFailing.load()) g_nFailCountdown.store(-1);
        return true;
    }
    g_nFailCountdown.store(n - 1);
    return false;
}
}  // namespace

void* FlipAlloc(std::size_t nBytes) {
    if (nBytes == 0 || ShouldFail()) return nullptr;
    void* p = std::malloc(nBytes);
    if (p) ++g_nLive;
    return p;
}

void* FlipFree(void* pBlock) {
    if (pBlock) {
        std::free(pBlock);
        --g_nLive;
    }
    return nullptr;
}

long long FlipLiveBlocks() { return g_nLive.load(); }

void FlipFailAllocation(long long nAfter, bool bKeepFailing) {
    g_bKeepFailing.store(bKeepFailing);
    g_nFailCountdown.store(nAfter < 0 ? -1 : nAfter);
}
