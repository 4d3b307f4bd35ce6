#pragma once
// The program's clock held still, so that no timed wait of the program runs
// out on its own, however busy the machine is. After a give-up far longer
// than any test takes it runs again: a wait that nothing else ends then ends
// the test instead of hanging it.

#include <chrono>
#include <cstdint>

#include "platform/Clock.h"

namespace fixtures {

class StillClock {
public:
    explicit StillClock(std::chrono::seconds giveUp = std::chrono::seconds(120)) {
        const auto start = std::chrono::steady_clock::now();
        platform::SetClockForTesting(
            [start, giveUp] {
                const auto since = std::chrono::steady_clock::now() - start;
                if (since < giveUp) return kStill;
                return kStill + static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
            },
            nullptr);
    }
    ~StillClock() { platform::SetClockForTesting(nullptr, nullptr); }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;

private:
    static constexpr uint32_t kStill = 100000;
};

}  // namespace fixtures
