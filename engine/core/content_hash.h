#pragma once
// Content keys and checksums for cached and binary files. FNV-1a is fast and stable across runs and
// machines; it is a cache key and a guard against damaged bytes, not a defence against anyone
// crafting collisions.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace cr {

class Fnv1a64 {
public:
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;

    void add(const void* data, std::size_t size);

    /// Adds the bytes of a plain value (floats by bit pattern, so -0 and 0 differ).
    template <class T>
    void addValue(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&value, sizeof(T));
    }

    std::uint64_t value() const { return state_; }

private:
    std::uint64_t state_ = kOffsetBasis;
};

/// FNV-1a of one buffer.
std::uint64_t fnv1a64(const void* data, std::size_t size);

}  // namespace cr
