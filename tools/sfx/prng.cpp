#include "tools/sfx/prng.h"

namespace cr::sfx {

namespace {

std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
    return splitmix(splitmix(a) ^ (b + 0x632BE59BD9B4E019ull));
}

// xorshift has one forbidden state (all zero); splitmix never maps a seed onto it in practice, and
// the fallback keeps even that case working.
Prng::Prng(std::uint64_t seed) : state_(splitmix(seed)) {
    if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

std::uint64_t Prng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

float Prng::unit() {
    // 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

float Prng::range(float lo, float hi) { return lo + (hi - lo) * unit(); }

int Prng::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

}  // namespace cr::sfx
