#pragma once
// Millisecond clock and sleep, replaceable by tests. The clock wraps like a
// 32-bit counter: elapsed time is the unsigned difference of two readings.

#include <cstdint>
#include <functional>

namespace platform {

uint32_t NowMs();
void SleepMs(uint32_t ms);
inline uint32_t ElapsedMs(uint32_t since, uint32_t now) { return now - since; }

// Tests install their own clock and sleep; empty functions restore the real ones.
void SetClockForTesting(std::function<uint32_t()> now, std::function<void(uint32_t)> sleep);

}  // namespace platform
