#pragma once
// Root motion: instead of writing the root target's local pose (which would snap back at every loop),
// the component moves the object by how far the clip's root travelled during the step.
#include "engine/anim/clip.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cr::anim {

/// Motion of the root target ("" path) over one step, in the root's own frame at the start of the
/// step. Apply it as: position += rotation * deltaPosition; rotation = rotation * deltaRotation.
struct RootMotion {
    /// World units, along the root's own axes at the start of the step.
    glm::vec3 deltaPosition{0.0f};
    /// Turn relative to the root's rotation at the start of the step.
    glm::quat deltaRotation = glm::identity<glm::quat>();
};

/// Root motion of `clip` played with `wrap` from playback time `from` to `to` (seconds, unwrapped).
/// A loop clip stepped over its end adds the travel to its end and on from its start, so motion adds
/// up over cycles instead of jumping back; a clip without root curves does not move.
RootMotion rootMotionBetween(const Clip& clip, WrapMode wrap, double from, double to);

/// `next` applied after `first`.
RootMotion chain(const RootMotion& first, const RootMotion& next);

}  // namespace cr::anim
