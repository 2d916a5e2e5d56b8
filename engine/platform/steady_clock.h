#pragma once
// Real time for the windowed game's frame clock.
#include "engine/core/time.h"

#include <chrono>

namespace cr {

class SteadyClock final : public Clock {
public:
    /// Seconds since this clock was made.
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace cr
