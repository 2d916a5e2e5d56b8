#pragma once
// Part paths every roster animal has, so one set of clip rules and one selection screen fit all.
#include <array>
#include <string>

namespace cr::critters::parts {

inline const std::string kBody = "body";
inline const std::string kTorso = "body/torso";
inline const std::string kHead = "body/head";
inline const std::string kSnout = "body/head/snout";
inline const std::string kEyeLeft = "body/head/eye_l";
inline const std::string kEyeRight = "body/head/eye_r";
inline const std::string kEarLeft = "body/head/ear_l";
inline const std::string kEarRight = "body/head/ear_r";
inline const std::string kTail = "body/tail";
/// Only animals with a trunk.
inline const std::string kTrunk = "body/head/trunk";
inline const std::string kTrunkLower = "body/head/trunk/lower";

/// Hip pivots: front left, front right, back left, back right (left is -X).
inline const std::array<std::string, 4> kLegs = {"body/leg_fl", "body/leg_fr", "body/leg_bl", "body/leg_br"};
/// Knee pivot under each hip.
inline const std::string kKneeName = "lower";
inline std::string knee(std::size_t leg) { return kLegs[leg] + "/" + kKneeName; }

/// Every path above that every animal has.
inline const std::array<std::string, 17> kShared = {
    kBody,    kTorso,   kHead,    kSnout,   kEyeLeft, kEyeRight, kEarLeft, kEarRight, kTail,  //
    kLegs[0], kLegs[1], kLegs[2], kLegs[3], knee(0),  knee(1),   knee(2),  knee(3)};

}  // namespace cr::critters::parts
