#include "tools/critters/jump_clip.h"

#include "tools/critters/ground_contact.h"
#include "tools/critters/rig_pose.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace cr::critters {

namespace {

// One moment of the jump; the joint values are in units of the animal's tuning.
struct Stage {
    float at;         // fraction of the clip
    float height;     // of the body, from crouched (-1) to the top of the jump (1)
    float tip;        // body pitch, in units of the tuning's tip (negative: nose up)
    float front;      // front hips, in units of tuckFront (negative: forward)
    float frontKnee;  // in units of fold
    float back;       // back hips, in units of tuckBack (positive: back)
    float backKnee;   // in units of fold
    float tail;       // in units of tailLift
};

const Stage kStages[] = {
    {0.00f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // standing
    {0.08f, -1.0f, 0.2f, 0.15f, 0.25f, -0.2f, 0.2f, -0.2f},   // crouched
    {0.20f, 0.6f, -1.0f, -0.75f, 0.55f, 1.0f, 0.1f, 1.0f},    // pushing off, nose up
    {0.36f, 1.0f, -0.45f, -1.0f, 1.0f, -0.35f, 0.95f, 1.0f},  // tucked
    {0.56f, 0.9f, 0.1f, -1.0f, 1.0f, -0.35f, 0.95f, 0.8f},    // still tucked, level
    {0.78f, 0.35f, 0.6f, -0.45f, 0.15f, 0.3f, 0.45f, 0.4f},   // reaching down, nose down
    {1.00f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // landed
};

constexpr int kSamples = 36;

// The stages eased into one another: each runs into the next along 3u^2 - 2u^3, so the legs and
// body come to rest at every stage and move fastest between them.
Stage stageAt(float at) {
    const std::size_t n = sizeof kStages / sizeof kStages[0];
    std::size_t k = 0;
    while (k + 2 < n && at > kStages[k + 1].at) ++k;
    const Stage& a = kStages[k];
    const Stage& b = kStages[k + 1];
    const float u = std::clamp((at - a.at) / (b.at - a.at), 0.0f, 1.0f);
    const float e = u * u * (3.0f - 2.0f * u);
    auto mix = [e](float x, float y) { return x + (y - x) * e; };
    return {at,
            mix(a.height, b.height),
            mix(a.tip, b.tip),
            mix(a.front, b.front),
            mix(a.frontKnee, b.frontKnee),
            mix(a.back, b.back),
            mix(a.backKnee, b.backKnee),
            mix(a.tail, b.tail)};
}

}  // namespace

ClipDef jumpClip(const CritterDesc& critter, const PartList& parts) {
    const JumpTuning& t = critter.clips.jump;
    const RigPose rest = restRigPose(parts);
    std::vector<std::pair<float, RigPose>> poses;
    for (int i = 0; i <= kSamples; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(kSamples);
        const Stage s = stageAt(at);
        RigPose p = rest;
        p.bodyPosition.y += s.height < 0 ? s.height * t.crouch : s.height * t.lift;
        p.body.x += s.tip * t.tip;
        p.head.x -= s.tip * t.tip * 0.6f;
        for (std::size_t leg = 0; leg < 4; ++leg) {
            const bool front = leg < 2;
            p.hips[leg].x += front ? s.front * t.tuckFront : s.back * t.tuckBack;
            p.knees[leg].x += (front ? s.frontKnee : s.backKnee) * t.fold;
        }
        p.tail.x += s.tail * t.tailLift;
        const float air = std::max(0.0f, s.height);
        p.ears[0].x -= air * critter.clips.run.earsBack;
        p.ears[1].x -= air * critter.clips.run.earsBack;
        p.trunk.x -= air * t.trunkCurl;
        p.trunkLower.x -= air * t.trunkCurl * 2.0f;
        // The crouch sinks the body only as far as the folding legs let it.
        keepFeetOnOrAboveGround(parts, p);
        poses.emplace_back(at * t.length, p);
    }
    ClipDef clip;
    clip.name = critter.id + "_jump";
    clip.length = t.length;
    clip.wrap = "once";
    addRigTracks(clip, parts, poses);
    return clip;
}

}  // namespace cr::critters
