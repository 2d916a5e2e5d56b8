#pragma once
// Picks a character's clip from how fast it really moves over the ground: idle when standing, walk,
// run, each played faster or slower with the speed. Whatever moves the character (its player
// control, a scripted walk, a push) the feet keep up, so nothing slides.
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace cr {
class TypeRegistry;
}

namespace action {

class LocomotionAnimator : public cr::Behaviour {
public:
    cr::AssetRef<cr::anim::Clip> idleClip, walkClip, runClip;
    /// Ground speed at which the walk and run clips play at their own rate, world units per second.
    float walkClipSpeed = 2.2f;
    float runClipSpeed = 5;
    /// Below this ground speed the character stands, world units per second.
    float standBelow = 0.2f;
    /// Cross-fade between clips, seconds.
    float fade = 0.2f;

    // Working state.
    /// Ground speed over the last frame, world units per second.
    float groundSpeed = 0;

    /// Which clip a ground speed calls for: 0 idle, 1 walk, 2 run (from halfway between the two
    /// clip speeds).
    static int gaitFor(float speed, float standBelow, float walkClipSpeed, float runClipSpeed);

    void onStart() override;
    void onLateFrame() override;

    static void describe(cr::TypeRegistry& registry);

private:
    cr::Vec3 last_{0};
    int shown_ = -1;
};

}  // namespace action
