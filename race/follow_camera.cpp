#include "race/follow_camera.h"

#include "engine/assets/field_codecs.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "race/follow_math.h"
#include "race/player_animator.h"
#include "race/race_refs.h"

#include <algorithm>
#include <cmath>

namespace race {

using namespace cr;

void FollowCamera::onEnable() {
    placed_ = false;
    follow(0);
}

void FollowCamera::onLateFrame() { follow(deltaTime()); }

float FollowCamera::aspect() const {
    if (const auto* rs = world().system<RenderSystem>()) {
        const glm::ivec2 s = rs->frameSize();
        if (s.x > 0 && s.y > 0) return static_cast<float>(s.x) / static_cast<float>(s.y);
    }
    return 16.0f / 9.0f;
}

float FollowCamera::baseFieldOfView(float aspect) const {
    return fieldOfViewForAspect(fieldOfView, minHorizontalFieldOfView, aspect);
}

float FollowCamera::framingScale(float animalHeight, float aspect) const {
    if (!(screenShare > 0) || !(animalHeight > 0)) return 1;
    const float want = framingDistance(animalHeight, screenShare, baseFieldOfView(aspect));
    // The scale k that puts the camera `want` from the animal's middle:
    // |(distance k, height k - animalHeight / 2)| = want, the larger root.
    const float a = distance * distance + height * height;
    const float b = height * animalHeight;
    const float c = animalHeight * animalHeight * 0.25f - want * want;
    const float disc = b * b - 4 * a * c;
    if (!(a > 1e-6f) || disc < 0) return 1;
    const float k = (b + std::sqrt(disc)) / (2 * a);
    return std::clamp(k, minScale, std::max(minScale, maxScale));
}

bool FollowCamera::follow(float dt) {
    SceneObject* animal = playerAnimal();
    if (!animal) return false;
    const Transform& at = animal->transform();
    const float wide = aspect();
    const NavAgent* agent = animal->getComponent<NavAgent>();
    const float k = framingScale(agent ? agent->height() : 0, wide);
    const FollowGoal goal = followGoal(at.position(), at.forward(), distance * k, height * k, lookHeight, lookAhead);
    const Vec3 feet = at.position();
    if (placed_) {
        // The places relative to the animal ease, not the places in the world: the camera turns
        // smoothly with the animal yet keeps its distance at any speed, where easing toward a
        // moving point would trail it by speed / sharpness (4 m at a boost). Height eases in the
        // world, so a jump lifts the animal in the picture.
        offset_ = damp(offset_, goal.position - feet, positionSharpness, dt);
        lookOffset_ = damp(lookOffset_, goal.lookAt - feet, rotationSharpness, dt);
        free_ = {feet.x + offset_.x, damp(free_.y, goal.position.y, positionSharpness, dt), feet.z + offset_.z};
        look_ = feet + lookOffset_;
    } else {
        // Start where the camera stands (the intro ended there) and ease from it: taking over
        // never jumps, whichever animal is framed.
        free_ = transform().position();
        look_ = free_ + transform().forward() * std::max(glm::length(goal.lookAt - free_), 1.0f);
        offset_ = free_ - feet;
        lookOffset_ = look_ - feet;
        reach_ = -1;
        placed_ = true;
    }
    // Never below the animal's shoulders, whatever the lag on a dip.
    free_.y = std::max(free_.y, at.position().y + 1.0f);

    // Keep in front of whatever stands between the animal and the camera.
    const Vec3 pivot = at.position() + Vec3(0, lookHeight, 0);
    const Vec3 back = free_ - pivot;
    const float full = glm::length(back);
    Vec3 pos = free_;
    if (collisionRadius > 0 && full > 1e-3f) {
        float clear = full;
        RaycastHit hit;
        if (Physics::sphereCast(world(), pivot, collisionRadius, back, full, hit, obstacleLayers.bits))
            clear = std::clamp(hit.distance, std::min(minReach, full), full);
        reach_ = reach_ < 0 ? clear : std::min(pullIn(reach_, clear, dt, pullInSharpness, pullOutSharpness), full);
        pos = pivot + back / full * reach_;
    }
    transform().setPosition(pos);
    if (glm::length(look_ - pos) > 1e-4f) transform().lookAt(look_);

    if (Camera* cam = object().getComponent<Camera>()) {
        const PlayerAnimatorC* control = animal->getComponent<PlayerAnimatorC>();
        const bool boosting = control && control->enabled() && control->isBoosterActive;
        const float base = baseFieldOfView(wide);
        const float want = boosting ? base + (boostFieldOfView - fieldOfView) : base;
        cam->fieldOfView = dt > 0 ? damp(cam->fieldOfView, want, fovSharpness, dt) : want;
    }
    return true;
}

void FollowCamera::describe(cr::TypeRegistry& registry) {
    registry.component<FollowCamera>("FollowCamera")
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("lookAhead", &FollowCamera::lookAhead)
        .field("positionSharpness", &FollowCamera::positionSharpness)
        .field("rotationSharpness", &FollowCamera::rotationSharpness)
        .field("fieldOfView", &FollowCamera::fieldOfView)
        .field("boostFieldOfView", &FollowCamera::boostFieldOfView)
        .field("fovSharpness", &FollowCamera::fovSharpness)
        .field("screenShare", &FollowCamera::screenShare)
        .field("minScale", &FollowCamera::minScale)
        .field("maxScale", &FollowCamera::maxScale)
        .field("minHorizontalFieldOfView", &FollowCamera::minHorizontalFieldOfView)
        .field("collisionRadius", &FollowCamera::collisionRadius)
        .field("obstacleLayers", &FollowCamera::obstacleLayers)
        .field("minReach", &FollowCamera::minReach)
        .field("pullInSharpness", &FollowCamera::pullInSharpness)
        .field("pullOutSharpness", &FollowCamera::pullOutSharpness);
}

}  // namespace race
