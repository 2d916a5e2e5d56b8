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
    transform().rotate(kUp, degreesPerSecond * dt, Space::World);
    Vec3 p = transform().position();
    p.y = baseY_ + bobHeight * std::sin(6.2831853f * clock_ / bobPeriod + phase_);
    transform().setPosition(p);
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
