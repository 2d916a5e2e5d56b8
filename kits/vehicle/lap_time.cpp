#include "kits/vehicle/lap_time.h"

#include <cstdio>

namespace cr {

std::string formatLapTime(float elapsed) {
    // The product is taken in single precision on purpose: 0.53 s shows as 00:00.52, as the
    // display always has.
    const float hundredthsF = elapsed * 100.0f;
    // Beyond the 32-bit range (or not a number) the conversion would be undefined: such a clock is
    // shown at the largest time it can show, or 0.
    constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
    const int t = hundredthsF != hundredthsF ? 0
                  : hundredthsF >= kLargest  ? static_cast<int>(kLargest)
                  : hundredthsF <= -kLargest ? -static_cast<int>(kLargest)
                                             : static_cast<int>(hundredthsF);
    const int minutes = t / 6000;
    const int seconds = (t % 6000) / 100;
    const int hundredths = t % 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", minutes, seconds, hundredths);
    return buf;
}

}  // namespace cr
