#pragma once
// The 32 physics layers: their names and which pairs of layers collide; every pair collides unless
// set apart. The component layer reads it from assets/physics.json (engine/physics/physics_layers.h).
#include "engine/physics/backend/layer_mask.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace cr::phys {

class LayerTable {
public:
    /// Every pair collides; only the built-in names are set.
    LayerTable();

    /// The table of assets/physics.json as shipped: 0 "Default", 1 "TransparentFX",
    /// 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Player", 9 "Enemy", 10 "Ground".
    static LayerTable defaults();

    /// Name of a layer ("" when unnamed or out of range).
    const std::string& name(int layer) const;
    void setName(int layer, std::string name);
    /// Layer with that name, or -1.
    int layerOf(std::string_view name) const;
    /// Mask of the named layers; unknown names add nothing.
    std::uint32_t mask(std::initializer_list<std::string_view> names) const;

    bool collides(int a, int b) const;
    void setCollides(int a, int b, bool collide);
    /// Layers that `layer` collides with.
    std::uint32_t collisionMask(int layer) const;

    bool operator==(const LayerTable&) const = default;

private:
    std::array<std::string, kLayerCount> names_;
    std::array<std::uint32_t, kLayerCount> masks_;
};

}  // namespace cr::phys
