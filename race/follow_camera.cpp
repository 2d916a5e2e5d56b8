#include "race/follow_camera.h"

#include "engine/assets/field_codecs.h"
#include "engine/render/camera_component.h"
#include "race/follow_math.h"
#include "race/player_animator.h"
#include "race/race_refs.h"

#include <algorithm>

namespace race {

using namespace cr;

void FollowCamera::onEnable() {
    // The first time on, the camera starts where it wants to be: the intro ended on that very place.
    placed_ = false;
    follow(0);
}

void FollowCamera::onLateFrame() { follow(deltaTime()); }

bool FollowCamera::follow(float dt) {
    SceneObject* animal = playerAnimal();
    if (!animal) return false;
    const Transform& at = animal->transform();
    const FollowGoal goal = followGoal(at.position(), at.forward(), distance, height, lookHeight, lookAhead);
    Vec3 pos = goal.position;
    if (placed_) {
        pos = damp(transform().position(), goal.position, positionSharpness, dt);
        look_ = damp(look_, goal.lookAt, rotationSharpness, dt);
    } else {
        look_ = goal.lookAt;
        placed_ = true;
    }
    // Never below the animal's shoulders, whatever the lag on a dip.
    pos.y = std::max(pos.y, at.position().y + 1.0f);
    transform().setPosition(pos);
    if (glm::length(look_ - pos) > 1e-4f) transform().lookAt(look_);

    if (Camera* cam = object().getComponent<Camera>()) {
        const PlayerAnimatorC* control = animal->getComponent<PlayerAnimatorC>();
        const bool boosting = control && control->enabled() && control->isBoosterActive;
        const float want = boosting ? boostFieldOfView : fieldOfView;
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
        .field("fovSharpness", &FollowCamera::fovSharpness);
}

}  // namespace race
