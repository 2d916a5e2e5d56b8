#pragma once
// Two-component vectors as reflected fields, written [x, y] in files (anchors, pivots, offsets).
// They show as a float pair in the inspector.
#include "engine/core/reflect.h"

namespace cr {

template <> struct FieldCodec<Vec2> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string detail() { return "Float[2]"; }
    static void load(Vec2& v, const JsonNode& n, LoadContext&) {
        if (!n->is_array()) n.fail("expected [x, y], found " + jsonKindName(n.json()));
        if (n->size() != 2) n.fail("expected [x, y], found " + std::to_string(n->size()) + (n->size() == 1 ? " value" : " values"));
        v = {static_cast<float>(n.at(0).asNumber()), static_cast<float>(n.at(1).asNumber())};
    }
    static nlohmann::json save(const Vec2& v) { return {v.x, v.y}; }
};

}  // namespace cr
