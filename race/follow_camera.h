#pragma once
// The race camera: follows the player's animal from behind and a little above, easing toward its
// place every frame (so it never snaps), and widens its view a little while the animal boosts.
// It stands as far back as makes the animal fill a set share of the picture's height, whatever the
// animal's size and the screen's shape, and pulls in (a sphere swept from the animal back to the
// camera) in front of any tree, rock or fence that would stand between them.
#include "engine/assets/layer_mask.h"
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
    /// Share of the picture's height (0..1) the animal fills: `distance` and `height` are scaled
    /// together to keep it, from the animal's navigation agent height. 0 keeps them as they are.
    float screenShare = 0;
    /// The scaling stays within these factors of `distance` and `height`.
    float minScale = 0.5f;
    float maxScale = 2;
    /// Degrees across the picture kept at least: a narrow screen widens the vertical view (and the
    /// camera comes nearer to keep the animal's share).
    float minHorizontalFieldOfView = 0;
    /// Radius (world units) of the sphere swept from the look point above the animal back to the
    /// camera; 0 never pulls in.
    float collisionRadius = 0.35f;
    /// What the camera keeps in front of: scenery layers (not the animals themselves).
    cr::LayerMask obstacleLayers{~((1u << 2) | (1u << 8))};
    /// Nearest the camera comes to the look point, world units.
    float minReach = 1.2f;
    /// How quickly it pulls in when something comes between, and eases back out when the way is
    /// clear again, 1/seconds.
    float pullInSharpness = 18;
    float pullOutSharpness = 2.5f;

    void onEnable() override;
    void onLateFrame() override;

    /// The scale applied to `distance` and `height` for an animal `animalHeight` tall on a
    /// picture `aspect` (width / height) wide, and the vertical field of view used there.
    float framingScale(float animalHeight, float aspect) const;
    float baseFieldOfView(float aspect) const;

private:
    bool follow(float dt);
    float aspect() const;
    cr::Vec3 look_{0};
    /// Where the camera would stand with nothing in the way, and its and the look point's
    /// places relative to the animal's feet.
    cr::Vec3 free_{0};
    cr::Vec3 offset_{0};
    cr::Vec3 lookOffset_{0};
    float reach_ = -1;
    bool placed_ = false;
};

}  // namespace race
