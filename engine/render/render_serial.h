#pragma once
// One process-wide counter for the render layer's owners (GPU resource sets, render systems), so a
// cache keyed by an owner's serial never mistakes a new owner at a reused address for the old one.
#include <atomic>
#include <cstdint>

namespace cr {

/// A fresh serial, never 0 and never repeated in this process.
inline std::uint64_t nextRenderSerial() {
    static std::atomic<std::uint64_t> n{0};
    return ++n;
}

}  // namespace cr
