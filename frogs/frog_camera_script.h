#pragma once
// A camera that eases toward a target object's position and rotation at every physics step. The
// target is the viewpoint itself (no offset is added): give each frog a viewpoint object behind
// and above it. Switched to another target, the camera glides there over many steps.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kits/frog/frog_links.h"

namespace cr {
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace frogs {

class FrogCameraScript : public cr::Behaviour, public frogkit::FrogViewFollower {
public:
    /// The viewpoint the camera eases toward.
    cr::Ref<cr::SceneObject> target;
    /// Fraction of the rotation closed per second of physics time (× the step, at most 1).
    float turnSpeed = 0.2f;

    static void describe(cr::TypeRegistry& registry);

    /// Closes the fraction Δ of the distance (Δ the physics step, clamped to 0..1) and Δ × turnSpeed
    /// of the rotation, by a normalised linear blend.
    void onPhysicsStep() override;

    void setFollowTarget(const cr::Ref<cr::SceneObject>& t) override { target = t; }
};

}  // namespace frogs
