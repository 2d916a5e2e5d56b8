/*
 * Keeps the current input state, with last frame's state beside it for keys and buttons so that
 * presses and releases show as edges. A frame has to run in order: beginFrame(), then the setters,
 * then the queries. A key set before beginFrame() would have its edge copied away. Key names are
 * lower-cased on storing and on lookup, while button and axis names must match exactly.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

namespace cr {

static std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void Input::setTouch(long long id, const Vec2& pos, bool down) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    // Decided before the list changes, so it covers a finger landing on an empty list as well as
    // the oldest one lifting. That finger drives the pointer. If it lifts while others stay down,
    // the next oldest takes over at its next update.
    bool first = touches_.empty() || (it != touches_.end() && it == touches_.begin());
    if (down) {
        if (it == touches_.end()) touches_.push_back({id, pos, true});
        else it->position = pos;
    } else if (it != touches_.end()) {
        touches_.erase(it);
    }
    if (first) setPointer(pos, down);
}

void Input::beginFrame() {
    typed_.clear();
    for (auto& t : touches_) t.began = false;
    // A key held for two frames is now without before in the first and both in the second, so
    // getKeyDown() is true once.
    for (auto& [_, e] : keys_) e.before = e.now;
    for (auto& [_, e] : buttons_) e.before = e.now;
    pointerWasDown_ = pointerDown_;
}

void Input::setKey(std::string_view key, bool down) { keys_[lower(key)].now = down; }

bool Input::getKey(std::string_view key) const {
    // Uses find so that asking about an unknown key adds no entry and reads as not held.
    auto it = keys_.find(lower(key));
    return it != keys_.end() && it->second.now;
}
bool Input::getKeyDown(std::string_view key) const {
    auto it = keys_.find(lower(key));
    return it != keys_.end() && it->second.now && !it->second.before;
}
bool Input::getKeyUp(std::string_view key) const {
    auto it = keys_.find(lower(key));
    return it != keys_.end() && !it->second.now && it->second.before;
}

void Input::setButton(std::string_view name, bool down) { buttons_[std::string(name)].now = down; }
bool Input::getButton(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.now;
}
bool Input::getButtonDown(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.now && !it->second.before;
}
bool Input::getButtonUp(std::string_view name) const {
    auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && !it->second.now && it->second.before;
}

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)] = std::clamp(value, -1.0f, 1.0f); }
void Input::setAxisOverride(std::string_view name, float value) {
    // Kept apart from axes_, so setAxis() can go on writing each frame without disturbing the
    // override.
    axisOverrides_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}
void Input::clearAxisOverride(std::string_view name) { axisOverrides_.erase(std::string(name)); }
bool Input::axisOverride(std::string_view name, float& value) const {
    auto it = axisOverrides_.find(std::string(name));
    if (it == axisOverrides_.end()) return false;
    value = it->second;
    return true;
}

float Input::getAxis(std::string_view name) const {
    // v has no initial value; it is read only when axisOverride() returned true and so has filled
    // it.
    if (float v; axisOverride(name, v)) return v;
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setPointer(const Vec2& pos, bool down) {
    pointer_ = pos;
    pointerDown_ = down;
}

std::vector<std::string> Input::heldKeys() const {
    std::vector<std::string> out;
    for (auto& [k, e] : keys_) if (e.now) out.push_back(k);
    // Sorted so the result does not depend on the map's own order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace cr
