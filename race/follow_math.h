#pragma once
// The race camera's maths: where it wants to be behind an animal (it eases there with cr::damp),
// how far back it stands so the animal reads at any screen size, and how it pulls in in front of
// whatever stands between it and the animal.
#include "engine/math/damp.h"
#include "engine/math/math.h"

namespace race {

using cr::damp;

struct FollowGoal {
    cr::Vec3 position{0};
    cr::Vec3 lookAt{0};
};

/// Behind an animal at `animal` facing `forward` (only its ground direction counts):
/// `distance` back, `height` up; looking at a point `lookAhead` in front and `lookHeight` up.
/// World units.
FollowGoal followGoal(const cr::Vec3& animal, const cr::Vec3& forward, float distance, float height, float lookHeight,
                      float lookAhead);

/// World units from the camera to an animal `animalHeight` tall at which it fills `share` (0..1)
/// of the picture's height through a vertical field of view of `fieldOfView` degrees. 0 when any
/// of them is not positive.
float framingDistance(float animalHeight, float share, float fieldOfView);

/// The vertical field of view (degrees) that still shows at least `minHorizontal` degrees across
/// a picture `aspect` (width / height) wide: `fieldOfView` itself on a wide screen, more on a
/// narrow one, at most 120.
float fieldOfViewForAspect(float fieldOfView, float minHorizontal, float aspect);

/// How far the camera may stand from its pivot this frame (world units): `reach` eases toward
/// `clear` (how far the way is free), quickly (`inSharpness`, 1/s) when something now stands
/// nearer and slowly (`outSharpness`) when the way opens again. With `dt` 0 it holds.
float pullIn(float reach, float clear, float dt, float inSharpness, float outSharpness);

}  // namespace race
