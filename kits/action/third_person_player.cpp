/*
 * Each frame turns stick and key input into a camera-relative direction, then into a ground speed,
 * adds the vertical speed and moves the CharacterController once. The sides flag from that move
 * feeds bump, which tells an EventActivator when the player newly touches its object.
 * verticalSpeed and touching_ carry over from frame to frame, so falling and contact both depend
 * on the frame before.
 */
#include "kits/action/third_person_player.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "kits/action/event_activator.h"
#include "events/state/global_condition_state.h"
#include "kits/touch/touch_input.h"

#include <algorithm>
#include <cmath>

namespace action {

using namespace cr;
using events::GlobalConditionState;

Vec3 ThirdPersonPlayer::moveDirection(float h, float v, const Vec3& cameraForward) {
    Vec3 fwd(cameraForward.x, 0, cameraForward.z);
    const float len = glm::length(fwd);
    // A camera looking straight up or down has almost no horizontal part, so a fixed forward
    // replaces a division by nearly zero.
    fwd = len > 1e-5f ? fwd / len : kForward;
    const Vec3 right(fwd.z, 0, -fwd.x);  // left-handed, Y up: +90° of yaw turns forward to right
    Vec3 d = right * h + fwd * v;
    const float m = glm::length(d);
    // Only lengths above 1 are scaled down: (1, 1) becomes about (0.71, 0.71), while a half push
    // stays 0.5 and so still walks slower.
    return m > 1 ? d / m : d;
}

void ThirdPersonPlayer::onFrame() {
    const float dt = deltaTime();
    if (dt <= 0) return;
    // Freezing only leaves the wanted direction at zero; gravity and the move below still run, so
    // a player frozen in mid-air goes on falling.
    const bool frozen = GlobalConditionState::freezeAll || GlobalConditionState::freezePlayer;
    CharacterController& cc = object().require<CharacterController>();

    Vec3 want(0);
    if (!frozen) {
        const TouchInput touch = TouchInput::of(world());
        const SceneObject* cam = world().findWithTag("MainCamera");
        const Vec3 camForward = cam ? cam->transform().forward() : transform().forward();
        want = moveDirection(touch.getAxis("Horizontal"), touch.getAxis("Vertical"), camForward);
        if (jumpSpeed > 0 && cc.isGrounded() && touch.getKeyDown("Jump")) verticalSpeed = jumpSpeed;
    }
    const float push = glm::length(want);
    // Below runFrom the speed grows with the push: with runFrom at 0.6, a push of 0.3 gives half
    // of walkSpeed. From runFrom on it is runSpeed at once.
    const float speed = push >= runFrom ? runSpeed : walkSpeed * std::min(1.0f, push / std::max(runFrom, 1e-3f));
    const Vec3 ground = push > 1e-4f ? want / push * speed : Vec3(0);

    verticalSpeed -= gravity * dt;
    const std::uint32_t hit = cc.move((ground + Vec3(0, verticalSpeed, 0)) * dt);
    bump(cc, (hit & CollidedSides) != 0);
    // On the ground a small downward speed keeps the capsule pressed to slopes and steps.
    if (cc.isGrounded() && verticalSpeed < 0) verticalSpeed = -1;

    // Without a push there is no direction to face, so the last rotation is kept.
    if (push > 1e-4f) {
        const Quat face = lookRotation(want);
        transform().setRotation(rotateTowards(transform().rotation(), face, turnSpeed * dt));
    }
}

void ThirdPersonPlayer::bump(const CharacterController& cc, bool sides) {
    std::vector<Ref<SceneObject>> now;
    if (sides) {
        const Vec3 centre = transform().position() + cc.center();
        // A little wider than the capsule, because the move stops short of what it hits: radius
        // 0.3, scale 1 and skin 0.02 give 0.3 + 0.04 + 0.05 = 0.39.
        const float reach = cc.radius() * std::max(transform().lossyScale().x, transform().lossyScale().z) +
                            cc.skinWidth() * 2 + 0.05f;
        for (Collider* c : Physics::overlapSphere(world(), centre, reach)) {
            if (!c->alive() || &c->object() == &object()) continue;
            now.emplace_back(&c->object());
        }
    }
    for (const Ref<SceneObject>& o : now) {
        // Looked up again for each entry, since an event started by an earlier touchedBy may have
        // destroyed this object. Objects already in touching_ are skipped, so steady contact does
        // not report again.
        SceneObject* p = o.get();
        if (!p || std::find(touching_.begin(), touching_.end(), o) != touching_.end()) continue;
        if (EventActivator* a = p->getComponent<EventActivator>()) a->touchedBy(object());
    }
    // A frame without a side hit empties the list, so the next push against the same object counts
    // as a new touch.
    touching_ = std::move(now);
}

void ThirdPersonPlayer::describe(TypeRegistry& registry) {
    registry.component<ThirdPersonPlayer>("ThirdPersonPlayer")
        .field("walkSpeed", &ThirdPersonPlayer::walkSpeed)
        .field("runSpeed", &ThirdPersonPlayer::runSpeed)
        .field("runFrom", &ThirdPersonPlayer::runFrom)
        .field("turnSpeed", &ThirdPersonPlayer::turnSpeed)
        .field("gravity", &ThirdPersonPlayer::gravity)
        .field("jumpSpeed", &ThirdPersonPlayer::jumpSpeed)
        .privateField("verticalSpeed", &ThirdPersonPlayer::verticalSpeed);
}

}  // namespace action
