#pragma once
// The race camera: follows the player's animal from behind and a little above, easing toward its
// place every frame (so it never snaps), and widens its view a little while the animal boosts.
#include "engine/core/world.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class FollowCamera : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Behind the animal, world units.
    float distance = 7.5f;
    /// Above the animal's feet, world units.
    float height = 3.4f;
    /// The camera looks at a point this high above the animal's feet (world units) ...
    float lookHeight = 1.4f;
    /// ... and this far in front of it (world units).
    float lookAhead = 4;
    /// How quickly the position and the look-at point catch up, 1/seconds.
    float positionSharpness = 4;
    float rotationSharpness = 7;
    /// Vertical field of view, degrees: normally, and while boosting.
    float fieldOfView = 60;
    float boostFieldOfView = 69;
    /// How quickly the field of view changes, 1/seconds.
    float fovSharpness = 3;

    void onEnable() override;
    void onLateFrame() override;

private:
    bool follow(float dt);
    cr::Vec3 look_{0};
    bool placed_ = false;
};

}  // namespace race
