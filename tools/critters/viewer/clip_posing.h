#pragma once
// A model's part poses at one moment of a clip: the rest pose, with every channel the clip drives
// replaced by the clip's value at that time. No GPU needed.
#include "engine/anim/clip.h"
#include "engine/render/model.h"

#include <string>
#include <vector>

namespace cr::critters {

/// One pose per part of `model`: its rest pose with the channels `clip` drives at `time` seconds
/// (wrapped as the clip's wrap mode says).
std::vector<PartPose> posePartsAt(const ModelDesc& model, const anim::Clip& clip, double time);

/// Target paths of `clip` that name no part of `model` (empty when the clip fits the model).
std::vector<std::string> unknownTargets(const ModelDesc& model, const anim::Clip& clip);

}  // namespace cr::critters
