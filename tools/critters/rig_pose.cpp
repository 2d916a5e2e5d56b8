/*
 * Carries joint angles from the part list into a clip. restRigPose reads the joints' rest values,
 * a clip builder offsets copies of them at a series of times, and addRigTracks splits the timed
 * poses into a key list for each joint channel. sampleLoop makes such a series for a looping clip
 * from a function of the phase.
 */
#include "tools/critters/rig_pose.h"

#include "tools/critters/critter_parts.h"

namespace cr::critters {

namespace {

std::vector<ClipKey> keysOf(const std::vector<std::pair<float, RigPose>>& poses,
                            const std::function<glm::vec3(const RigPose&)>& channel) {
    std::vector<ClipKey> keys;
    for (const auto& [time, pose] : poses) keys.push_back({time, channel(pose)});
    return collapseStill(std::move(keys));
}

}  // namespace

RigPose restRigPose(const PartList& parts) {
    // A joint the animal lacks, such as a trunk, reads as zero.
    auto rotationOf = [&](const std::string& path) {
        const PartDef* p = parts.find(path);
        return p ? p->rotation : glm::vec3(0);
    };
    RigPose r;
    // The body has to be in the list: its position is read without a null test.
    r.bodyPosition = parts.find(parts::kBody)->position;
    r.body = rotationOf(parts::kBody);
    r.head = rotationOf(parts::kHead);
    r.tail = rotationOf(parts::kTail);
    r.ears = {rotationOf(parts::kEarLeft), rotationOf(parts::kEarRight)};
    for (std::size_t i = 0; i < 4; ++i) {
        r.hips[i] = rotationOf(parts::kLegs[i]);
        r.knees[i] = rotationOf(parts::knee(i));
    }
    r.trunk = rotationOf(parts::kTrunk);
    r.trunkLower = rotationOf(parts::kTrunkLower);
    return r;
}

void addRigTracks(ClipDef& clip, const PartList& parts, const std::vector<std::pair<float, RigPose>>& poses) {
    clip.track(parts::kBody).position = keysOf(poses, [](const RigPose& p) { return p.bodyPosition; });
    clip.track(parts::kBody).rotation = keysOf(poses, [](const RigPose& p) { return p.body; });
    clip.track(parts::kHead).rotation = keysOf(poses, [](const RigPose& p) { return p.head; });
    clip.track(parts::kTail).rotation = keysOf(poses, [](const RigPose& p) { return p.tail; });
    clip.track(parts::kEarLeft).rotation = keysOf(poses, [](const RigPose& p) { return p.ears[0]; });
    clip.track(parts::kEarRight).rotation = keysOf(poses, [](const RigPose& p) { return p.ears[1]; });
    for (std::size_t i = 0; i < 4; ++i) {
        clip.track(parts::kLegs[i]).rotation = keysOf(poses, [i](const RigPose& p) { return p.hips[i]; });
        clip.track(parts::knee(i)).rotation = keysOf(poses, [i](const RigPose& p) { return p.knees[i]; });
    }
    // One lookup decides both trunk joints, so an animal without a trunk gets no tracks for them.
    if (parts.find(parts::kTrunk)) {
        clip.track(parts::kTrunk).rotation = keysOf(poses, [](const RigPose& p) { return p.trunk; });
        clip.track(parts::kTrunkLower).rotation = keysOf(poses, [](const RigPose& p) { return p.trunkLower; });
    }
}

// The phase stops short of 1: 4 samples over 0.8 seconds give phases 0, 0.25, 0.5 and 0.75 at 0,
// 0.2, 0.4 and 0.6 seconds, and the closing key lands on 0.8. At least one sample is needed, or
// there is no first pose to copy.
std::vector<std::pair<float, RigPose>> sampleLoop(float length, int samples, const std::function<RigPose(float)>& at) {
    std::vector<std::pair<float, RigPose>> out;
    for (int i = 0; i < samples; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(samples);
        out.emplace_back(length * phase, at(phase));
    }
    // Calling at(1) instead could differ from at(0) by a rounding error and show as a small jump
    // at the seam.
    out.emplace_back(length, out.front().second);
    return out;
}

}  // namespace cr::critters
