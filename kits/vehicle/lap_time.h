#pragma once
// Lap times as the race display shows them.
#include <string>

namespace cr {

/// "mm:ss.hh" of `elapsed` seconds: hundredths truncated toward zero (from the single-precision
/// product with 100), each field at least two digits, the minutes growing past two as needed.
std::string formatLapTime(float elapsed);

}  // namespace cr
