#pragma once
// Layer bits. A layer mask has bit n set for layer n (0..31).
#include <cstdint>
#include <initializer_list>

namespace cr::phys {

inline constexpr int kLayerCount = 32;
/// Layer left out of ray casts by default.
inline constexpr int kIgnoreRaycastLayer = 2;

/// Mask with only `layer` (0..31) set; 0 for a layer out of range.
constexpr std::uint32_t layerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
}

/// Mask of the given layers (0..31 each).
constexpr std::uint32_t layerMask(std::initializer_list<int> layers) {
    std::uint32_t m = 0;
    for (int l : layers) m |= layerBit(l);
    return m;
}

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
/// Every layer but "Ignore Raycast".
inline constexpr std::uint32_t kDefaultRayMask = kAllLayers & ~layerBit(kIgnoreRaycastLayer);

}  // namespace cr::phys
