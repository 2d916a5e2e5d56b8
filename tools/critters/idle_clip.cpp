/*
 * Samples one loop of small offsets added to the rest pose and turns the samples into tracks. Each
 * wave makes a whole number of turns as phase goes from 0 to 1, and both ear flicks are zero at
 * the ends, so the loop closes without a jump.
 */
#include "tools/critters/idle_clip.h"

#include "tools/critters/rig_pose.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace cr::critters {

namespace {

constexpr int kSamples = 32;

// A short triangular bump around `centre` (phase units), 1 at its peak.
float flick(float phase, float centre, float width) { return std::max(0.0f, 1.0f - std::abs(phase - centre) / width); }

}  // namespace

ClipDef idleClip(const CritterDesc& critter, const PartList& parts) {
    const IdleTuning& t = critter.clips.idle;
    const RigPose rest = restRigPose(parts);
    const float tau = glm::two_pi<float>();
    auto at = [&](float phase) {
        RigPose p = rest;
        const float w = tau * phase;
        // The factor stays between 0 and 1, peaking at phase 0.25 and 0.75, so a positive bob only
        // lifts the body from its rest height.
        p.bodyPosition.y += t.bob * (0.5f - 0.5f * std::cos(2 * w));
        // Look one way, then the other; dip the nose a little with each breath out.
        p.head += glm::vec3(t.headNod * (0.5f - 0.5f * std::cos(2 * w + 0.8f)), t.headTurn * std::sin(w), 0);
        p.tail += glm::vec3(0, t.tailSwing * std::sin(2 * w), 0);
        // The left ear moves from 0.23 to 0.37 and the right from 0.65 to 0.79, never both at
        // once.
        const float left = flick(phase, 0.3f, 0.07f), right = flick(phase, 0.72f, 0.07f);
        p.ears[0] += glm::vec3(-t.earTwitch * 0.5f * left, 0, t.earTwitch * left);
        p.ears[1] += glm::vec3(-t.earTwitch * 0.5f * right, 0, -t.earTwitch * right);
        p.trunk += glm::vec3(t.trunkSwing * std::sin(w), t.trunkSwing * 0.5f * std::sin(2 * w), 0);
        p.trunkLower += glm::vec3(-t.trunkSwing * (0.5f - 0.5f * std::cos(w)), 0, 0);
        return p;
    };
    ClipDef clip;
    clip.name = critter.id + "_idle";
    clip.length = t.period;
    clip.wrap = "loop";
    addRigTracks(clip, parts, sampleLoop(t.period, kSamples, at));
    return clip;
}

}  // namespace cr::critters
