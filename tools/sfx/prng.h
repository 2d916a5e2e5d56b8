#pragma once
// The synthesiser's own random source. The sounds must come out byte-identical on every build, so
// nothing here may depend on the C library's generator or on the clock.
#include <cstdint>

namespace cr::sfx {

/// Folds two values into one well-spread seed (a splitmix64 step over their combination).
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

/// xorshift64* generator: small, fast, and the same sequence on every platform.
class Prng {
public:
    explicit Prng(std::uint64_t seed);

    std::uint64_t next();
    /// Uniform in [0, 1).
    float unit();
    /// Uniform in [lo, hi).
    float range(float lo, float hi);
    /// Uniform integer in [0, n); n must be positive.
    int below(int n);

private:
    std::uint64_t state_;
};

}  // namespace cr::sfx
