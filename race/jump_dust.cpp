/*
 * Works out take-offs and landings from the player's jump flag and the body's vertical speed, and
 * emits dust for them. onLateFrame passes both to next, which keeps no state itself, then stores
 * the phase it returns and emits the puff it asks for.
 */
#include "race/jump_dust.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_emitter.h"
#include "race/player_animator.h"
#include "race/race_refs.h"

namespace race {

using namespace cr;

namespace {

// World units/second: falling faster than this is a fall; slower than the second, it has stopped.
constexpr float kFalling = -0.5f;
// The gap between the limits stops a wavering speed from flipping the phase: -0.3 neither starts a
// drop nor ends one.
constexpr float kStopped = -0.2f;

}  // namespace

JumpDust::Step JumpDust::next(Phase phase, bool jumping, bool racing, float verticalSpeed) {
    switch (phase) {
        case Phase::Ground:
        case Phase::Falling:
            if (jumping && racing) return {Phase::Rising, Puff::TakeOff};
            // A real drop must be seen first: just after the jump the speed may still be near 0,
            // which would pass for a landing.
            if (phase == Phase::Falling && verticalSpeed < kFalling) return {Phase::Dropping, Puff::None};
            return {phase, Puff::None};
        case Phase::Rising:
            return {jumping ? Phase::Rising : Phase::Falling, Puff::None};
        case Phase::Dropping:
            // Jumping again in mid-fall gives no puff, as the feet have not touched the ground.
            if (jumping) return {Phase::Rising, Puff::None};
            if (verticalSpeed > kStopped) return {Phase::Ground, Puff::Landing};
            return {Phase::Dropping, Puff::None};
    }
    return {Phase::Ground, Puff::None};
}

void JumpDust::onLateFrame() {
    SceneObject* animal = playerAnimal();
    const PlayerAnimatorC* control = playerControl();
    if (!animal || !control) return;
    transform().setPosition(animal->transform().position());
    // A paused race neither falls nor lands.
    if (deltaTime() <= 0) return;
    const Rigidbody* body = animal->getComponent<Rigidbody>();
    // Without a body the speed is 0, so Dropping is never entered and no landing puff comes.
    const Step s = next(phase_, control->isJumping, control->race, body ? body->velocity().y : 0.0f);
    phase_ = s.phase;
    if (s.puff == Puff::None) return;
    if (ParticleEmitter* dust = object().getComponent<ParticleEmitter>()) {
        dust->emit(s.puff == Puff::TakeOff ? takeOffCount : landingCount);
        ++puffs;
    }
}

void JumpDust::describe(cr::TypeRegistry& registry) {
    registry.component<JumpDust>("JumpDust")
        .field("takeOffCount", &JumpDust::takeOffCount)
        .field("landingCount", &JumpDust::landingCount)
        .privateField("puffs", &JumpDust::puffs);
}

}  // namespace race
