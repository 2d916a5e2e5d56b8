/*
 * Reads and writes layer masks as JSON, a mask being a 32-bit set with one bit per layer. Loading
 * takes a number, one name or a list of names; saving prefers names. Both use one shared table
 * installed through setLayerNames, and until then a name fails to load and masks are saved as
 * numbers.
 */
#include "engine/assets/layer_mask.h"

namespace cr {

namespace {

LayerNames& names() {
    static LayerNames n;
    return n;
}

int layerNamed(const JsonNode& n) {
    const std::string name = n.asString();
    const LayerNames& ln = names();
    if (!ln.layerOf) n.fail("layer \"" + name + "\": no layer names are known here; write the mask as a number");
    const int layer = name.empty() ? -1 : ln.layerOf(name);
    // Keeps the layer in 0 to 31, so the shifts in load stay within 32 bits.
    if (layer < 0 || layer > 31) n.fail("unknown layer \"" + name + "\" (assets/physics.json names the layers)");
    return layer;
}

}  // namespace

void setLayerNames(LayerNames n) { names() = std::move(n); }
const LayerNames& layerNames() { return names(); }

void FieldCodec<LayerMask>::load(LayerMask& v, const JsonNode& n, LoadContext&) {
    if (n->is_number()) {
        const double d = n.asNumber();
        // Signed and unsigned forms both pass: -1 goes through long long to 0xFFFFFFFF, the same
        // bits as 4294967295, while 1.5 is refused.
        if (d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0 || d > 4294967295.0)
            n.fail("a layer mask number is a whole 32-bit number");
        v.bits = static_cast<std::uint32_t>(static_cast<long long>(d));
        return;
    }
    if (n->is_string()) {
        v.bits = 1u << layerNamed(n);
        return;
    }
    if (!n->is_array()) n.fail("a layer mask is a list of layer names, one name or a number");
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < n->size(); ++i) {
        JsonNode e = n.at(i);
        if (!e->is_string()) e.fail("expected a layer name");
        bits |= 1u << layerNamed(e);
    }
    v.bits = bits;
}

nlohmann::json FieldCodec<LayerMask>::save(const LayerMask& v) {
    const LayerNames& ln = names();
    if (!ln.nameOf || v.bits == 0xFFFFFFFFu) return v.bits == 0xFFFFFFFFu ? nlohmann::json(-1) : nlohmann::json(v.bits);
    nlohmann::json list = nlohmann::json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!v.contains(layer)) continue;
        std::string name = ln.nameOf(layer);
        // One unnamed layer turns the whole mask into a number, as a partial list would lose its
        // bit.
        if (name.empty()) return v.bits;
        list.push_back(std::move(name));
    }
    return list;
}

}  // namespace cr
