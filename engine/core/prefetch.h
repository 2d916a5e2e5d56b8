#pragma once
// Asking the memory system early for what a pass is about to read. A pass over thousands of objects
// whose parts lie about the heap otherwise waits for memory once per part, one wait after another;
// asking a few objects ahead lets those waits overlap. Only a hint: it never faults, whatever the
// address, and changes no result.
#include <cstddef>
#include <cstdint>

namespace cr {

inline constexpr std::size_t kCacheLineBytes = 64;

inline void prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

/// Every cache line of the `bytes` bytes from `p` (none when `p` is null).
inline void prefetchBytes(const void* p, std::size_t bytes) {
    if (!p || bytes == 0) return;
    auto first = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(kCacheLineBytes - 1);
    auto last = reinterpret_cast<std::uintptr_t>(p) + bytes - 1;
    for (std::uintptr_t a = first; a <= last; a += kCacheLineBytes) prefetch(reinterpret_cast<const void*>(a));
}

}  // namespace cr
