#pragma once
// The clips every animation benchmark plays: 10 targets per object, every target keyed in position
// and rotation (20 curves), 12 keys per curve, half of them smooth, one event per clip.
#include "engine/anim/clip.h"

#include <memory>
#include <string>
#include <vector>

namespace cr::anim::bench {

/// Animated objects in a benchmark: every one runs at 1,000 and at 4,000 (its argument), so a cost
/// per object that grows with the count shows.
inline constexpr int kFewObjects = 1000;
inline constexpr int kManyObjects = 4000;
inline constexpr int kTargets = 10;
inline constexpr int kKeys = 12;
inline constexpr float kDt = 1.0f / 60.0f;

/// "" and a small hierarchy under it: a spine chain with limbs hanging off it.
std::vector<std::string> targetPaths();
std::shared_ptr<const Clip> makeClip(const std::string& name, float seed);
/// Idle, Walk, Run and Jump.
std::vector<std::shared_ptr<const Clip>> clipSet();

}  // namespace cr::anim::bench
