/*
 * Builds a frog's model as a tree of pivots with rounded shapes hung on them, sized as fractions
 * of the body so that one set of numbers fits many proportions. The body goes in first, then the
 * head, arms and legs, each naming an earlier pivot as its parent. Limb joints are placed relative
 * to the joint above, and their drops add up to the height above the ground. The finished list
 * feeds both the model file's text and the rest pose that clips start from.
 */
#include "tools/critters/frog_model.h"

#include "tools/critters/json_text.h"
#include "tools/critters/part_shapes.h"

#include <algorithm>
#include <cmath>

namespace cr::critters {

namespace {

constexpr int kModelLineWidth = 150;

// Height of the top of an ellipsoid of half extents `half` above its centre at (x, z).
float topOf(const glm::vec3& half, float x, float z) {
    // Outside the ellipsoid's outline the root's argument would be negative; the clamp returns the
    // centre's height there instead of NaN.
    const float u = x / half.x, w = z / half.z;
    return half.y * std::sqrt(std::max(0.0f, 1.0f - u * u - w * w));
}

void addBody(const FrogDesc& f, PartList& parts) {
    const glm::vec3 b = f.body;
    // The back slopes down toward the hips, as a sitting frog's does; the pivot stays level so the
    // limbs hang from it as measured.
    parts.pivot("", frog::kBody, {0, f.sitHeight, 0});
    parts.add(ellipsoid("torso", frog::kBody, {0, 0, -b.z * 0.05f}, b, f.colours.main, kLarge, {-8, 0, 0}));
    parts.add(ellipsoid("belly", frog::kBody, {0, -b.y * 0.2f, 0}, {b.x * 0.86f, b.y * 0.68f, b.z * 0.86f},
                        f.colours.accent, kLarge, {-8, 0, 0}));
    const glm::vec3 half = b * 0.5f;
    for (int i = 0; i < f.spots; ++i) {
        // Even spots go left and odd ones right, at 0.12, 0.18 or 0.24 of the width in turn, so
        // spots that share a z differ in x.
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * b.x * (0.12f + 0.06f * static_cast<float>(i % 3));
        const float z = b.z * (0.12f - 0.22f * static_cast<float>(i));
        // `zz` is measured from the torso's centre, which lies 0.05 of the length behind the
        // pivot; the same amount comes off again when the spot is placed. With the default length
        // 0.8, spot 3 would lie at -0.432 and is held at -0.32.
        const float zz = std::clamp(z, -b.z * 0.4f, b.z * 0.4f) + b.z * 0.05f;
        // Sinks the spot's centre by a quarter of its own height, so only a shallow cap shows
        // above the back.
        const float y = topOf(half, x, zz) - b.y * 0.035f;
        parts.add(ellipsoid("spot_" + std::to_string(i), frog::kBody, {x, y, zz - b.z * 0.05f},
                            {b.x * 0.2f, b.y * 0.14f, b.z * 0.18f}, f.colours.detail, kSmall));
    }
}

void addEye(const FrogDesc& f, PartList& parts, int side) {
    const glm::vec3 b = f.body;
    const float s = side == 0 ? -1.0f : 1.0f;
    const float e = f.eyeSize;
    const std::string eye = parts.pivot(frog::kHead, side == 0 ? "eye_l" : "eye_r", {s * b.x * 0.27f, b.y * 0.3f, b.z * 0.14f});
    parts.add(ellipsoid("ball", eye, glm::vec3(0), glm::vec3(e), f.colours.main, kMedium));
    // Eye layers nest along this outward gaze and must each reach past the last: in eye diameters,
    // the ball ends at 0.5, the iris at 0.16 + 0.4 = 0.56 and the pupil at about 0.59.
    const glm::vec3 out = glm::normalize(glm::vec3(s * 0.45f, 0.35f, 0.82f));
    parts.add(ellipsoid("iris", eye, out * (0.16f * e), glm::vec3(0.8f * e), f.colours.eye, kMedium));
    parts.add(ellipsoid("pupil", eye, out * (0.45f * e), glm::vec3(0.3f * e, 0.22f * e, 0.3f * e), f.colours.dark, kSmall));
}

void addHead(const FrogDesc& f, PartList& parts) {
    const glm::vec3 b = f.body;
    parts.pivot(frog::kBody, "head", {0, b.y * 0.12f, b.z * 0.36f});
    parts.add(ellipsoid("skull", frog::kHead, {0, 0, b.z * 0.08f}, {b.x * 0.9f, b.y * 0.72f, b.z * 0.55f}, f.colours.main, kLarge));
    parts.add(ellipsoid("chin", frog::kHead, {0, -b.y * 0.17f, b.z * 0.1f}, {b.x * 0.82f, b.y * 0.34f, b.z * 0.5f},
                        f.colours.accent, kLarge));
    // A thin band a little wider than the skull shows as the mouth's line round the front.
    parts.add(ellipsoid("mouth", frog::kHead, {0, -b.y * 0.06f, b.z * 0.085f}, {b.x * 0.92f, b.y * 0.035f, b.z * 0.58f},
                        f.colours.detail, kLarge));
    addEye(f, parts, 0);
    addEye(f, parts, 1);
    // The tongue grows out of the mouth along +Z as its pivot's z scale goes from nearly 0 to 1.
    PartDef tongue;
    tongue.name = "tongue";
    tongue.parent = frog::kHead;
    tongue.position = {0, -b.y * 0.08f, b.z * 0.25f};
    tongue.scale = {1, 1, frog::kTongueRest};
    parts.add(tongue);
    // Centred at half the reach so its back end sits on the pivot; scaling the pivot's z then
    // draws the tip toward the mouth. At rest the default 0.9 shrinks to 0.018.
    parts.add(capsuleAlongZ("tip", frog::kTongue, {0, 0, f.tongueReach * 0.5f}, {0.07f, 0.05f, f.tongueReach}, f.colours.tongue, 6));
}

void addArm(const FrogDesc& f, PartList& parts, int side) {
    const glm::vec3 b = f.body;
    const float s = side == 0 ? -1.0f : 1.0f;
    const glm::vec3 shoulder{s * b.x * 0.3f, -b.y * 0.18f, b.z * 0.26f};
    // A sitHeight of at least half the body's height, as readFrogDesc demands, keeps this at 0.32
    // of that height or more.
    const float drop = f.sitHeight + shoulder.y;  // shoulder to ground
    const float r = b.x * 0.06f;
    const std::string arm = parts.pivot(frog::kBody, side == 0 ? "arm_l" : "arm_r", shoulder);
    const glm::vec3 elbow{s * b.x * 0.05f, -drop * 0.5f, b.z * 0.04f};
    parts.add(capsuleBetween("upper", arm, glm::vec3(0), elbow, r, f.colours.main));
    const std::string lower = parts.pivot(arm, "lower", elbow);
    const float hand = b.y * 0.08f;
    // The wrist stands as high as the forearm is thick, so its round end stays above the ground.
    const float wristHeight = r * 0.85f + 0.005f;
    // Takes the other half of the drop, less the wrist's height. By default the shoulder is 0.264
    // up, the elbow 0.132 and the wrist 0.051.
    const glm::vec3 wrist{s * b.x * 0.02f, -(drop * 0.5f - wristHeight), b.z * 0.08f};
    parts.add(capsuleBetween("fore", lower, glm::vec3(0), wrist, r * 0.85f, f.colours.main));
    // Lowers the centre to half the hand's thickness above the ground, so its underside rests on y
    // = 0.
    parts.add(ellipsoid("hand", lower, wrist + glm::vec3(s * b.x * 0.03f, -(wristHeight - hand * 0.5f), b.z * 0.06f),
                        {b.x * 0.2f, hand, b.z * 0.2f}, f.colours.detail, kSmall));
}

void addLeg(const FrogDesc& f, PartList& parts, int side) {
    const glm::vec3 b = f.body;
    const float s = side == 0 ? -1.0f : 1.0f;
    const glm::vec3 hip{s * b.x * 0.36f, -b.y * 0.08f, -b.z * 0.3f};
    const float drop = f.sitHeight + hip.y;
    const float r = b.x * 0.1f;
    const std::string leg = parts.pivot(frog::kBody, side == 0 ? "leg_l" : "leg_r", hip);
    // Folded like a spring: the thigh runs forward and out, the shin back under it, the long
    // webbed foot forward again along the ground.
    const glm::vec3 knee{s * b.x * 0.2f, -drop * 0.45f, b.z * 0.3f};
    parts.add(capsuleBetween("thigh", leg, glm::vec3(0), knee, r, f.colours.main, 8));
    const std::string lower = parts.pivot(leg, "lower", knee);
    const float sole = b.y * 0.08f;
    const float ankleHeight = r * 0.7f + 0.005f;
    // The thigh used 0.45 of the drop, so the shin takes 0.55; change the two together or the foot
    // leaves the ground. By default the hip is at 0.306, the knee at 0.169 and the ankle at 0.068.
    const glm::vec3 ankle{s * b.x * 0.04f, -(drop * 0.55f - ankleHeight), -b.z * 0.42f};
    parts.add(capsuleBetween("shin", lower, glm::vec3(0), ankle, r * 0.7f, f.colours.main, 8));
    const std::string foot = parts.pivot(lower, "foot", ankle);
    // Set down like the hand, with its underside on y = 0; the 12 degree yaw is mirrored between
    // the sides.
    parts.add(ellipsoid("sole", foot, {s * b.x * 0.05f, -(ankleHeight - sole * 0.5f), b.z * 0.22f}, {b.x * 0.3f, sole, b.z * 0.55f},
                        f.colours.detail, kSmall, {0, s * 12, 0}));
}

// A path that matches no part gives zero without any error, so renaming a pivot means changing its
// constant in `frog` too.
glm::vec3 rotationOf(const PartList& parts, const std::string& path) {
    const PartDef* p = parts.find(path);
    return p ? p->rotation : glm::vec3(0);
}

}  // namespace

PartList buildFrogParts(const FrogDesc& f) {
    PartList parts;
    addBody(f, parts);
    addHead(f, parts);
    for (int side = 0; side < 2; ++side) addArm(f, parts, side);
    for (int side = 0; side < 2; ++side) addLeg(f, parts, side);
    return parts;
}

std::string frogModelText(const FrogDesc& f, const PartList& parts) {
    return formatJson(modelJson(f.id, "Made by tools/critters from assets/frogs/" + f.id + ".json; change that file, not this one.",
                                parts),
                      kModelLineWidth);
}

// `parts` must hold the body pivot, whose position is read directly. The root fields and the
// tongue keep FrogRig's defaults; the tongue's is the same kTongueRest that addHead gives the
// pivot, so the rig agrees with the model.
FrogRig restFrogRig(const PartList& parts) {
    FrogRig r;
    r.bodyPosition = parts.find(frog::kBody)->position;
    r.body = rotationOf(parts, frog::kBody);
    r.head = rotationOf(parts, frog::kHead);
    for (std::size_t i = 0; i < 2; ++i) {
        r.arms[i] = rotationOf(parts, frog::kArms[i]);
        r.elbows[i] = rotationOf(parts, frog::kElbows[i]);
        r.legs[i] = rotationOf(parts, frog::kLegs[i]);
        r.knees[i] = rotationOf(parts, frog::kKnees[i]);
        r.ankles[i] = rotationOf(parts, frog::kAnkles[i]);
    }
    return r;
}

}  // namespace cr::critters
