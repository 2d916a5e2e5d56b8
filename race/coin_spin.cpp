#include "race/coin_spin.h"

#include "engine/assets/field_codecs.h"
#include "engine/assets/scene_loader.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "race/player_animator.h"

#include <cmath>

namespace race {

using namespace cr;

void CoinSpin::onStart() {
    const Vec3 p = transform().position();
    baseY_ = p.y;
    // Neighbouring coins bob out of step.
    phase_ = std::fmod(p.x * 0.37f + p.z * 0.23f, 6.2831853f);
}

void CoinSpin::onFrame() {
    const float dt = deltaTime();
    clock_ += dt;
    // One pose write a frame (a coin's own turn leaves its position as it was): the turn about the
    // world's vertical, then the bob.
    Transform& t = transform();
    Vec3 p = t.position();
    p.y = baseY_ + bobHeight * std::sin(6.2831853f * clock_ / bobPeriod + phase_);
    t.setPositionAndRotation(p, angleAxis(degreesPerSecond * dt, kUp) * t.rotation());
}

void CoinSpin::onTriggerEntry(Collider& other) {
    if (taken_ || !sparkle) return;
    // Only the player's animal takes coins: its player control is the one switched on.
    SceneObject& o = other.attachedRigidbody() ? other.attachedRigidbody()->object() : other.object();
    const PlayerAnimatorC* control = o.getComponent<PlayerAnimatorC>();
    if (!control || !control->enabled()) return;
    taken_ = true;
    instantiate(world(), sparkle, transform().position(), Quat(1, 0, 0, 0));
}

void CoinSpin::describe(cr::TypeRegistry& registry) {
    registry.component<CoinSpin>("CoinSpin")
        .field("degreesPerSecond", &CoinSpin::degreesPerSecond)
        .field("bobHeight", &CoinSpin::bobHeight)
        .field("bobPeriod", &CoinSpin::bobPeriod)
        .field("sparkle", &CoinSpin::sparkle);
}

}  // namespace race
