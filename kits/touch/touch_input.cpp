/*
 * Answers axis and key queries by merging the world's input state with the on-screen sticks and
 * buttons at the moment of the call. Nothing is cached here: key edges come from comparing getKey
 * with heldBefore, which works out the state at the start of the frame.
 */
#include "kits/touch/touch_input.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/instance_list.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_stick.h"

#include <cmath>

namespace cr {

namespace {

// The instance lists are not asked for by world, so controls of another world are filtered out
// here. alive() comes first because the later tests go through the component.
template <class T>
bool inWorld(const T* c, const World& w) {
    return c->alive() && &c->world() == &w && c->object().isLive() && c->isActiveAndEnabled();
}

}  // namespace

float TouchInput::getAxis(std::string_view name) const {
    const Input& in = world_.input();
    if (float v; in.axisOverride(name, v)) return v;
    float best = in.getAxis(name);
    const std::string n(name);
    for (const TouchStick* s : InstanceList<TouchStick>::all()) {
        if (!inWorld(s, world_)) continue;
        const float v = s->axis(n);
        // The sign is kept: a stick at -0.8 beats a device axis at 0.5. On a tie the device value
        // stays.
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

bool TouchInput::getKey(std::string_view name) const {
    const Input& in = world_.input();
    if (in.getButton(name) || in.getKey(name)) return true;
    for (const TouchButton* b : InstanceList<TouchButton>::all())
        if (inWorld(b, world_) && b->key == name && b->held()) return true;
    return false;
}

bool TouchInput::heldBefore(std::string_view name) const {
    const Input& in = world_.input();
    // Down now without having gone down this frame, or released this frame, means it was down when
    // the frame began.
    if ((in.getButton(name) && !in.getButtonDown(name)) || in.getButtonUp(name)) return true;
    if ((in.getKey(name) && !in.getKeyDown(name)) || in.getKeyUp(name)) return true;
    const uint64_t frame = world_.time().frameCount;
    // Unlike inWorld, this leaves out isActiveAndEnabled, so a button disabled during this frame
    // can still count as held at its start and give a key-up.
    for (const TouchButton* b : InstanceList<TouchButton>::all())
        if (b->alive() && &b->world() == &world_ && b->object().isLive() && b->key == name && b->heldBefore(frame)) return true;
    return false;
}

bool TouchInput::getKeyDown(std::string_view name) const { return getKey(name) && !heldBefore(name); }

bool TouchInput::getKeyUp(std::string_view name) const { return !getKey(name) && heldBefore(name); }

}  // namespace cr
