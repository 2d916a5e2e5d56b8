/*
 * Computes 64-bit FNV-1a, carrying the state between calls, so bytes added in pieces hash the same
 * as in one go.
 */
#include "engine/core/content_hash.h"

namespace cr {

void Fnv1a64::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t h = state_;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= kPrime;
    }
    state_ = h;
}

std::uint64_t fnv1a64(const void* data, std::size_t size) {
    Fnv1a64 h;
    h.add(data, size);
    return h.value();
}

}  // namespace cr
