#pragma once
// The one random source of the engine. Seeded runs repeat exactly.
#include <cstdint>
#include <random>

namespace cr {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(engine_);
    }
    /// Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        // nextafter makes the upper end reachable.
        std::uniform_real_distribution<float> d(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.0f));
        float v = d(engine_);
        return v > maxInclusive ? maxInclusive : v;
    }
    /// Uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& engine() { return engine_; }

private:
    void seed_(uint64_t s) { engine_.seed(s); }
    std::mt19937_64 engine_;
};

}  // namespace cr
