#pragma once
// The handful of joints the clips move, as one value: the body's place and tilt, the head, tail,
// ears, hips, knees and (for animals that have one) the trunk. Every clip of an animal drives the
// same channels, so a cross-fade from any clip to any other never leaves a joint where the last
// clip put it.
#include "tools/critters/clip_def.h"
#include "tools/critters/part_list.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace cr::critters {

struct RigPose {
    /// World units, relative to the animal.
    glm::vec3 bodyPosition{0};
    /// Euler degrees (applied Z, X, Y) of each joint, relative to its parent.
    glm::vec3 body{0};
    glm::vec3 head{0};
    glm::vec3 tail{0};
    /// Left, right.
    std::array<glm::vec3, 2> ears{};
    /// Front left, front right, back left, back right.
    std::array<glm::vec3, 4> hips{};
    std::array<glm::vec3, 4> knees{};
    glm::vec3 trunk{0};
    glm::vec3 trunkLower{0};
};

/// The rest pose of the joints as the model file has them.
RigPose restRigPose(const PartList& parts);

/// Linear keys of every driven channel from poses at increasing times (seconds). Channels that
/// never move get one key; the trunk's only when `parts` has a trunk.
void addRigTracks(ClipDef& clip, const PartList& parts, const std::vector<std::pair<float, RigPose>>& poses);

/// `samples` + 1 evenly spaced poses over `length` seconds from `at(phase)` (phase 0..1), the last
/// one a copy of the first so a loop closes exactly.
std::vector<std::pair<float, RigPose>> sampleLoop(float length, int samples, const std::function<RigPose(float)>& at);

}  // namespace cr::critters
