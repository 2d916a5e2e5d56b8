#pragma once
// The one argument type of messages, UI events and reflected operations: nothing, or one bool, int,
// float, string, vector or scene object.
#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <string>
#include <variant>

namespace cr {

class SceneObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Ref<SceneObject>>;

inline bool isNone(const Value& v) { return std::holds_alternative<std::monostate>(v); }

/// Conversions used when an operation's argument kind differs from what was sent (an int slider
/// value to a float operation and so on). Strings are not parsed: a mismatch gives the default.
inline float valueAsFloat(const Value& v, float def = 0) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
    return def;
}
/// A float is cut toward zero and held at the int range; NaN gives the default.
inline int valueAsInt(const Value& v, int def = 0) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return saturatingInt(*f, def);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return def;
}
inline bool valueAsBool(const Value& v, bool def = false) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f != 0;
    return def;
}

}  // namespace cr
