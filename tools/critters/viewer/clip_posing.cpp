/*
 * Poses a model at one moment of a clip, and lists the clip's targets that the model has no part
 * for. Posing starts from the rest pose and replaces only the channels the clip drives.
 */
#include "tools/critters/viewer/clip_posing.h"

namespace cr::critters {

std::vector<PartPose> posePartsAt(const ModelDesc& model, const anim::Clip& clip, double time) {
    // The paths follow the order of model.parts, and the loops below rely on index i meaning the
    // same part in the pose and in the rest poses.
    std::vector<std::string> paths;
    for (const ModelPart& p : model.parts) paths.push_back(p.path);
    anim::Pose pose(paths);
    std::vector<PartPose> out = restPoses(model);
    for (std::size_t i = 0; i < out.size(); ++i) {
        pose[i].position = out[i].position;
        pose[i].rotation = out[i].rotation;
        pose[i].scale = out[i].scale;
    }
    anim::sample(clip, time, pose);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const anim::TargetPose& t = pose[i];
        // A channel the clip doesn't drive keeps its rest value.
        if (t.driven & anim::channelBit(anim::Channel::Position)) out[i].position = t.position;
        if (t.driven & anim::channelBit(anim::Channel::Rotation)) out[i].rotation = t.rotation;
        if (t.driven & anim::channelBit(anim::Channel::Scale)) out[i].scale = t.scale;
    }
    return out;
}

std::vector<std::string> unknownTargets(const ModelDesc& model, const anim::Clip& clip) {
    std::vector<std::string> out;
    for (const anim::ClipCurve& c : clip.curves) {
        if (model.findPart(c.target) >= 0) continue;
        bool listed = false;
        // A target with several curves is listed once, in order of first appearance.
        for (const std::string& s : out) listed = listed || s == c.target;
        if (!listed) out.push_back(c.target);
    }
    return out;
}

}  // namespace cr::critters
