#pragma once
// A frog's compound model from its description, and the joints its clips move.
//
// Paths: `body` (the root pivot at the body's centre), `body/torso`, `body/belly`, `body/head`,
// `body/head/eye_l|r`, `body/head/tongue` (a pivot at the mouth whose z scale is the tongue's
// reach: nearly 0 at rest), the shoulders `body/arm_l|r` with their elbows `.../lower`, and the
// hips `body/leg_l|r` with their knees `.../lower` and ankles `.../lower/foot`. Left is -X.
#include "tools/critters/frog_desc.h"
#include "tools/critters/part_list.h"

#include <glm/glm.hpp>

#include <array>
#include <string>

namespace cr::critters {

namespace frog {
inline const std::string kBody = "body";
inline const std::string kHead = "body/head";
inline const std::string kTongue = "body/head/tongue";
/// Left, right.
inline const std::array<std::string, 2> kArms = {"body/arm_l", "body/arm_r"};
inline const std::array<std::string, 2> kElbows = {"body/arm_l/lower", "body/arm_r/lower"};
inline const std::array<std::string, 2> kLegs = {"body/leg_l", "body/leg_r"};
inline const std::array<std::string, 2> kKnees = {"body/leg_l/lower", "body/leg_r/lower"};
inline const std::array<std::string, 2> kAnkles = {"body/leg_l/lower/foot", "body/leg_r/lower/foot"};
/// The tongue pivot's z scale at rest: the tongue sits folded inside the mouth.
inline constexpr float kTongueRest = 0.02f;
}  // namespace frog

/// Every part of the frog in its rest pose (parents first).
PartList buildFrogParts(const FrogDesc& f);

/// The model file text.
std::string frogModelText(const FrogDesc& f, const PartList& parts);

/// The joints the frog's clips drive, as one value, so every clip drives the same channels and a
/// cross-fade never leaves a limb behind.
struct FrogRig {
    /// The frog's own root: only clips that carry root motion write it.
    glm::vec3 root{0};
    glm::vec3 rootTurn{0};
    /// World units relative to the frog; Euler degrees relative to the parent.
    glm::vec3 bodyPosition{0};
    glm::vec3 body{0};
    glm::vec3 head{0};
    /// z scale of the tongue pivot: 1 is the full reach.
    float tongue = frog::kTongueRest;
    std::array<glm::vec3, 2> arms{}, elbows{}, legs{}, knees{}, ankles{};
};

FrogRig restFrogRig(const PartList& parts);

}  // namespace cr::critters
