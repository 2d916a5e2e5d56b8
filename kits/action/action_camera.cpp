/*
 * Places the camera once per late frame: input turns yaw and pitch, the orbit point eases toward
 * the followed object, and a ray cast backwards from that point decides how far away the camera
 * may sit. The orbit point, the distance and placed_ carry over between frames, and the first
 * placement snaps where later ones ease. Shake is added to the final position only, so it never
 * drifts into that state. freezeCam holds the pose, while freezeAll and freezePlayer stop just the
 * orbit input.
 */
#include "kits/action/action_camera.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/math/damp.h"
#include "engine/physics/physics.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_step.h"

#include <algorithm>
#include <cmath>

namespace action {

using namespace cr;
using events::GlobalConditionState;

namespace {
// dragId_ holds either a touch id or one of these two markers, so a touch id must not equal them.
// The header starts dragId_ at the kNoDrag value.
constexpr long long kMouse = -1;
constexpr long long kNoDrag = -2;
}  // namespace

// With wanted 4.5, radius 0.25 and minimum 0.8, a hit at 2 gives 1.75, and a hit at 0.5 gives
// 0.25, raised to 0.8. The lower bound is min(minimum, wanted) because std::clamp needs ordered
// bounds even when wanted is the smaller.
float ActionCamera::pulledIn(float wanted, float hitDistance, float radius, float minimum) {
    if (hitDistance < 0) return wanted;
    return std::clamp(hitDistance - radius, std::min(minimum, wanted), wanted);
}

void ActionCamera::shake(float magnitude, float duration) {
    if (shakeTimeLeft > 0) return;
    shakeValue = magnitude;
    shakeDuration_ = std::max(duration, 0.0f);
    shakeTimeLeft = shakeDuration_;
}

SceneObject* ActionCamera::followed() {
    if (SceneObject* t = target.get()) return t;
    return findPlayer(world());
}

void ActionCamera::onStart() {
    if (SceneObject* t = followed()) {
        const Vec3 f = t->transform().forward();
        // Yaw is measured from +Z toward +X: a target facing +Z gives 0, one facing +X gives 90.
        yaw = glm::degrees(std::atan2(f.x, f.z));
    }
}

void ActionCamera::orbitInput(float dt) {
    const Input& in = world().input();
    float turn = in.padAxis("rightx") * orbitSpeed * dt;
    float tilt = -in.padAxis("righty") * orbitSpeed * 0.6f * dt;
    // A drag that starts on the right half of the screen, above the button row, orbits; the left
    // half belongs to the stick.
    const int w = Gui::screenWidth(), h = Gui::screenHeight();
    auto inOrbitZone = [&](const Vec2& p) { return w > 0 && p.x > w * 0.5f && p.y < h * 0.7f; };
    Vec2 now{0};
    bool held = false;
    // The pointer is read while it owns the drag, or when nothing does and no finger is down; a
    // drag stays with whatever began it.
    if (dragId_ == kMouse || (dragId_ == kNoDrag && in.touches().empty())) {
        held = in.pointerHeld();
        now = in.pointerPosition();
        // Setting dragLast_ to the current position makes the first step zero, so the view doesn't
        // jump when a drag begins.
        if (dragId_ == kNoDrag && in.pointerPressed() && inOrbitZone(now)) { dragId_ = kMouse; dragLast_ = now; }
    } else {
        for (const Input::Touch& t : in.touches()) {
            if (dragId_ == kNoDrag && t.began && inOrbitZone(t.position)) { dragId_ = t.id; dragLast_ = t.position; }
            if (t.id == dragId_) { held = true; now = t.position; }
        }
    }
    if (dragId_ != kNoDrag) {
        // A finger that is no longer in the touch list leaves held false, which ends its drag
        // here.
        if (!held) dragId_ = kNoDrag;
        else {
            turn += (now.x - dragLast_.x) * dragDegreesPerPixel;
            tilt += (now.y - dragLast_.y) * dragDegreesPerPixel;
            dragLast_ = now;
        }
    }
    yaw = wrapDegrees(yaw + turn);
    pitch = std::clamp(pitch + tilt, minPitch, maxPitch);
}

void ActionCamera::onLateFrame() {
    const float dt = deltaTime();
    Vec3 shakeOffset(0);
    if (shakeTimeLeft > 0) {
        // shakeTimeLeft is also a registered field and can be set without shakeDuration_; the test
        // then avoids dividing by zero.
        const float fade = shakeDuration_ > 0 ? shakeTimeLeft / shakeDuration_ : 0;
        Random& r = world().random();
        shakeOffset = Vec3(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)) * shakeValue * fade;
        shakeTimeLeft = std::max(0.0f, shakeTimeLeft - dt);
    }
    SceneObject* t = followed();
    // Before the first placement there is no pose to hold, so the transform is left alone.
    if (GlobalConditionState::freezeCam || !t) {
        // Held by an event: stay put, but a shake still shows.
        if (placed_) transform().setPosition(pivot_ + transform().rotation() * Vec3(0, 0, -currentDistance_) + shakeOffset);
        return;
    }
    if (!GlobalConditionState::freezeAll && !GlobalConditionState::freezePlayer) orbitInput(dt);

    const Vec3 goal = t->transform().position() + Vec3(0, pivotHeight, 0);
    pivot_ = placed_ ? damp(pivot_, goal, followSharpness, dt) : goal;
    const Quat rot = eulerToQuat({pitch, yaw, 0});
    const Vec3 back = rot * Vec3(0, 0, -1);
    RaycastHit hit;
    // The ray runs collisionRadius past the wanted distance, so a wall just behind the camera
    // counts too: with 4.5 and 0.25, a hit at 4.6 pulls it in to 4.35.
    const float hitAt = Physics::raycast(world(), pivot_, back, distance + collisionRadius, hit,
                                         static_cast<std::uint32_t>(collisionMask))
                            ? hit.distance
                            : -1;
    const float want = pulledIn(distance, hitAt, collisionRadius, minDistance);
    // In at once (never through the wall), back out gently.
    currentDistance_ = !placed_ || want < currentDistance_ ? want : damp(currentDistance_, want, followSharpness * 0.5f, dt);
    placed_ = true;
    transform().setPositionAndRotation(pivot_ + back * currentDistance_ + shakeOffset, rot);
}

void ActionCamera::describe(TypeRegistry& registry) {
    registry.component<ActionCamera>("ActionCamera")
        .field("target", &ActionCamera::target)
        .field("distance", &ActionCamera::distance)
        .field("minDistance", &ActionCamera::minDistance)
        .field("pivotHeight", &ActionCamera::pivotHeight)
        .field("pitch", &ActionCamera::pitch)
        .field("minPitch", &ActionCamera::minPitch)
        .field("maxPitch", &ActionCamera::maxPitch)
        .field("orbitSpeed", &ActionCamera::orbitSpeed)
        .field("dragDegreesPerPixel", &ActionCamera::dragDegreesPerPixel)
        .field("collisionRadius", &ActionCamera::collisionRadius)
        .field("collisionMask", &ActionCamera::collisionMask)
        .field("followSharpness", &ActionCamera::followSharpness)
        .field("defaultShakeDuration", &ActionCamera::defaultShakeDuration)
        .privateField("yaw", &ActionCamera::yaw)
        .privateField("shakeTimeLeft", &ActionCamera::shakeTimeLeft)
        .privateField("shakeValue", &ActionCamera::shakeValue)
        .op("Shake", &ActionCamera::Shake);
}

}  // namespace action
