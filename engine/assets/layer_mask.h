#pragma once
// A set of the 32 layers (which layers a ray, a camera or a sensor sees). In scene files a mask is
// written by the layers' names, as assets/physics.json names them (["Ground", "Player"]), by one
// name ("Ground"), or by its number (-1 for every layer, 0 for none).
#include "engine/assets/field_codecs.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace cr {

struct LayerMask {
    /// Bit n set: layer n is in the mask.
    std::uint32_t bits = 0;

    static LayerMask all() { return {0xFFFFFFFFu}; }
    bool contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    bool operator==(const LayerMask&) const = default;
};

/// Where masks look layer names up: the physics layer table installs itself here when physics
/// registers its types (the number of a name, or -1 for none; and the name of a number, "" for
/// an unnamed layer). Without one, masks can only be written as numbers.
struct LayerNames {
    std::function<int(std::string_view name)> layerOf;
    std::function<std::string(int layer)> nameOf;
};
void setLayerNames(LayerNames names);
const LayerNames& layerNames();

template <> struct FieldCodec<LayerMask> {
    static constexpr FieldKind kind = FieldKind::LayerMask;
    static std::string detail() { return "layer names or a number"; }
    static void load(LayerMask& v, const JsonNode& n, LoadContext&);
    /// The names, when every layer in the mask has one; else the number.
    static nlohmann::json save(const LayerMask& v);
};

}  // namespace cr
