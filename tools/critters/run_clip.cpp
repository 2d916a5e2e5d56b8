#include "tools/critters/run_clip.h"

#include "tools/critters/ground_contact.h"
#include "tools/critters/rig_pose.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace cr::critters {

namespace {
constexpr int kSamples = 16;
}

ClipDef runClip(const CritterDesc& critter, const PartList& parts) {
    const RunTuning& t = critter.clips.run;
    const RigPose rest = restRigPose(parts);
    const float tau = glm::two_pi<float>();
    auto at = [&](float phase) {
        RigPose p = rest;
        for (std::size_t i = 0; i < 4; ++i) {
            const float a = tau * (phase - t.phases[static_cast<int>(i)]);
            const float stride = i < 2 ? t.strideFront : t.strideBack;
            // Positive pitch swings a leg back; it is furthest back at its phase, then swings
            // forward with the knee folding until it reaches out again.
            p.hips[i].x += stride * std::cos(a);
            p.knees[i].x += t.kneeFlex * std::max(0.0f, std::sin(a));
        }
        const float lead = tau * (phase - t.phases[0]);
        if (t.bobsPerStride == 2) {
            // A trot lifts the body each time a diagonal pair stands under it.
            p.bodyPosition.y += t.bob * (0.5f + 0.5f * std::cos(2 * lead - glm::pi<float>()));
        } else {
            p.bodyPosition.y += t.bob * (0.5f + 0.5f * std::cos(lead - glm::half_pi<float>()));
        }
        const float rock = t.rock * std::sin(lead);
        p.body.x += rock;
        // The head steadies itself against the body's rocking, as a runner's eyes stay on the road.
        p.head.x -= rock * 0.7f;
        p.tail += glm::vec3(t.tailLift + rock * 0.5f, t.tailSwing * std::sin(lead), 0);
        p.ears[0].x -= t.earsBack;
        p.ears[1].x -= t.earsBack;
        const float sway = critter.clips.idle.trunkSwing * 1.5f;
        p.trunk.x += sway * std::sin(lead);
        p.trunkLower.x -= sway * (0.5f + 0.5f * std::sin(lead));
        // Rocking tips the hips down at the back; long paws dip as they swing.
        keepFeetOnOrAboveGround(parts, p);
        return p;
    };
    ClipDef clip;
    clip.name = critter.id + "_run";
    clip.length = t.period;
    clip.wrap = "loop";
    addRigTracks(clip, parts, sampleLoop(t.period, kSamples, at));
    return clip;
}

}  // namespace cr::critters
