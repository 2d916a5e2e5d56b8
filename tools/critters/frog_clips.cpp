#include "tools/critters/frog_clips.h"

#include "tools/critters/frog_model.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

namespace cr::critters {

namespace {

using nlohmann::ordered_json;
using Poses = std::vector<std::pair<float, FrogRig>>;

constexpr int kSamples = 24;
constexpr float kTau = glm::two_pi<float>();

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// 0 before `a`, up to 1 by `b`, held to `c`, back to 0 by `d`.
float plateau(float x, float a, float b, float c, float d) { return smooth(a, b, x) * (1 - smooth(c, d, x)); }

std::vector<ClipKey> keysOf(const Poses& poses, const std::function<glm::vec3(const FrogRig&)>& channel) {
    std::vector<ClipKey> keys;
    for (const auto& [time, pose] : poses) keys.push_back({time, channel(pose)});
    return collapseStill(std::move(keys));
}

// Poses at `samples` + 1 even steps over `length`, phase 0 to 1 inclusive: a looping clip whose
// root moves must end where one cycle has carried it, so the last pose is sampled, not copied.
Poses sample(float length, int samples, const std::function<FrogRig(float)>& at) {
    Poses out;
    for (int i = 0; i <= samples; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(samples);
        out.emplace_back(length * phase, at(phase));
    }
    return out;
}

void addTracks(ClipDef& clip, const Poses& poses, bool root) {
    if (root) {
        clip.track("").position = keysOf(poses, [](const FrogRig& p) { return p.root; });
        clip.track("").rotation = keysOf(poses, [](const FrogRig& p) { return p.rootTurn; });
    }
    clip.track(frog::kBody).position = keysOf(poses, [](const FrogRig& p) { return p.bodyPosition; });
    clip.track(frog::kBody).rotation = keysOf(poses, [](const FrogRig& p) { return p.body; });
    clip.track(frog::kHead).rotation = keysOf(poses, [](const FrogRig& p) { return p.head; });
    clip.track(frog::kTongue).scale = keysOf(poses, [](const FrogRig& p) { return glm::vec3(1, 1, p.tongue); });
    for (std::size_t i = 0; i < 2; ++i) {
        clip.track(frog::kArms[i]).rotation = keysOf(poses, [i](const FrogRig& p) { return p.arms[i]; });
        clip.track(frog::kElbows[i]).rotation = keysOf(poses, [i](const FrogRig& p) { return p.elbows[i]; });
        clip.track(frog::kLegs[i]).rotation = keysOf(poses, [i](const FrogRig& p) { return p.legs[i]; });
        clip.track(frog::kKnees[i]).rotation = keysOf(poses, [i](const FrogRig& p) { return p.knees[i]; });
        clip.track(frog::kAnkles[i]).rotation = keysOf(poses, [i](const FrogRig& p) { return p.ankles[i]; });
    }
}

// The hind legs unfold from the sitting spring (0) to stretched out behind (1) the way a frog's
// do: the thigh swings back through straight down while the shin and the foot trail behind it,
// level with the ground, so no part of the leg digs in on the way; the body rises as the thigh
// passes under it. The arms reach forward (positive) or sweep back (negative).
void stretchLegs(FrogRig& p, float e) {
    const float hip = 135 * e;
    const float early = std::min(1.0f, hip / 60), late = std::max(0.0f, (hip - 60) / 75);
    for (std::size_t i = 0; i < 2; ++i) {
        p.legs[i].x += hip;
        p.knees[i].x -= 44 * early + 85 * late;
        // Toes up first: the long foot turns over through the air, not through the ground.
        p.ankles[i].x -= 196 * early - 5 * late;
    }
    p.bodyPosition.y += 0.12f * std::sin(glm::pi<float>() * std::min(1.0f, hip / 135));
}
void reachArms(FrogRig& p, float r) {
    for (std::size_t i = 0; i < 2; ++i) {
        p.arms[i].x -= 45 * r;
        p.elbows[i].x += 20 * r;
    }
}

ClipDef makeClip(const std::string& kind, float length, bool loop) {
    ClipDef c;
    c.name = frogClipName(kind);
    c.length = length;
    c.wrap = loop ? "loop" : "once";
    return c;
}

ClipDef idle(const FrogDesc&, const FrogRig& rest) {
    ClipDef c = makeClip("idle", 2.4f, true);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  const float w = kTau * ph;
                  // The throat pumps quickly, the body breathes slowly, the head looks about.
                  p.bodyPosition.y += 0.012f * (0.5f - 0.5f * std::cos(w));
                  p.body.x += 1.5f * std::sin(3 * w);
                  p.head += glm::vec3(-3 * (0.5f - 0.5f * std::cos(2 * w)), 8 * std::sin(w), 0);
                  return p;
              }),
              false);
    return c;
}

// One hop: crouch, push off with the legs stretching out behind, sail, reach with the arms, land
// and fold up again. `root` carries the frog forward over the airborne part.
ClipDef hop(const FrogDesc& f, const FrogRig& rest, bool root) {
    ClipDef c = makeClip("hop", f.hop.period, true);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  const float air = plateau(ph, 0.12f, 0.3f, 0.3f, 0.75f);
                  const float e = plateau(ph, 0.12f, 0.28f, 0.42f, 0.7f);
                  const float crouch = 1 - smooth(0.0f, 0.12f, ph) * (1 - smooth(0.12f, 0.2f, ph));
                  p.bodyPosition.y += f.hop.height * std::sin(glm::pi<float>() * smooth(0.12f, 0.78f, ph)) - 0.04f * (1 - crouch) * (ph < 0.2f);
                  p.body.x += -14 * e + 12 * plateau(ph, 0.45f, 0.65f, 0.7f, 0.85f);
                  stretchLegs(p, e);
                  reachArms(p, plateau(ph, 0.4f, 0.62f, 0.7f, 0.85f) - 0.6f * e);
                  p.head.x += 6 * air;
                  if (root) p.root.z = f.hop.distance * smooth(0.14f, 0.76f, ph);
                  return p;
              }),
              root);
    return c;
}

// A shuffle on the spot; `side` is +1 to the right, -1 to the left.
ClipDef turn(const FrogDesc& f, const FrogRig& rest, bool root, float side) {
    ClipDef c = makeClip(side > 0 ? "turn_right" : "turn_left", f.turn.period, true);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  const float shuffle = plateau(ph, 0.1f, 0.35f, 0.4f, 0.7f);
                  p.bodyPosition.y += 0.05f * std::sin(glm::pi<float>() * smooth(0.1f, 0.7f, ph));
                  stretchLegs(p, 0.25f * shuffle);
                  // The arms step out toward the turn, one after the other.
                  const std::size_t lead = side > 0 ? 1 : 0;
                  p.arms[lead].y += side * 18 * plateau(ph, 0.05f, 0.25f, 0.35f, 0.6f);
                  p.arms[1 - lead].y += side * 18 * plateau(ph, 0.3f, 0.5f, 0.6f, 0.85f);
                  p.head.y += side * 6 * shuffle;
                  if (root) p.rootTurn.y = side * f.turn.degrees * smooth(0.1f, 0.7f, ph);
                  return p;
              }),
              root);
    return c;
}

ClipDef jump(const FrogDesc& f, const FrogRig& rest) {
    ClipDef c = makeClip("jump", f.jump.length, false);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  const float crouch = smooth(0.0f, 0.25f, ph) * (1 - smooth(0.25f, 0.4f, ph));
                  const float e = smooth(0.25f, 0.5f, ph);
                  p.bodyPosition.y += -0.07f * crouch + 0.08f * e;
                  p.body.x += 6 * crouch - 22 * e;
                  stretchLegs(p, e);
                  reachArms(p, -0.8f * e);
                  p.head.x += -8 * e;
                  return p;
              }),
              false);
    return c;
}

ClipDef fall(const FrogDesc&, const FrogRig& rest) {
    ClipDef c = makeClip("fall", 0.6f, true);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  const float w = kTau * ph;
                  // Spread out, arms ready for the landing, legs paddling a little.
                  p.body.x += 10;
                  stretchLegs(p, 0.55f + 0.12f * std::sin(w));
                  reachArms(p, 0.9f);
                  p.arms[0].z -= 20 + 6 * std::sin(w);
                  p.arms[1].z += 20 + 6 * std::sin(w);
                  return p;
              }),
              false);
    return c;
}

ClipDef eat(const FrogDesc&, const FrogRig& rest) {
    ClipDef c = makeClip("eat", 0.6f, false);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  const float out = plateau(ph, 0.12f, 0.3f, 0.38f, 0.62f);
                  p.head.x += -12 * plateau(ph, 0.0f, 0.15f, 0.45f, 0.75f);
                  p.body.x += 5 * out;
                  p.tongue = frog::kTongueRest + (1 - frog::kTongueRest) * out;
                  return p;
              }),
              false);
    c.events.emplace_back(0.3f * c.length, "TongueOut");
    return c;
}

ClipDef swim(const FrogDesc& f, const FrogRig& rest) {
    ClipDef c = makeClip("swim", 0.8f, true);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  // A breaststroke: both legs kick out behind together while the arms sweep back.
                  const float kick = plateau(ph, 0.0f, 0.25f, 0.35f, 0.8f);
                  p.bodyPosition.y -= f.sitHeight * 0.35f;
                  p.body.x += 8;
                  stretchLegs(p, 0.3f + 0.7f * kick);
                  reachArms(p, 0.6f - 1.2f * kick);
                  return p;
              }),
              false);
    return c;
}

ClipDef right(const FrogDesc&, const FrogRig& rest) {
    ClipDef c = makeClip("right", 0.5f, false);
    addTracks(c, sample(c.length, kSamples, [&](float ph) {
                  FrogRig p = rest;
                  // A wobble that dies away while the limbs push back under the body.
                  const float fade = (1 - ph) * (1 - ph);
                  // Rolled over on one side, then the other, lifted clear so the low side stays
                  // out of the ground, settling as the wobble dies.
                  p.body.z += 12 * fade * std::sin(2 * kTau * ph);
                  p.bodyPosition.y += 0.12f * fade;
                  stretchLegs(p, 0.4f * plateau(ph, 0.05f, 0.2f, 0.3f, 0.6f));
                  p.arms[0].z -= 18 * fade;
                  p.arms[1].z += 18 * fade;
                  return p;
              }),
              false);
    return c;
}

ordered_json param(const char* name, const char* type) { return {{"name", name}, {"type", type}}; }
ordered_json condition(const char* parameter, const char* test) { return {{"parameter", parameter}, {"test", test}}; }
ordered_json compare(const char* parameter, const char* test, float value) {
    return {{"parameter", parameter}, {"test", test}, {"value", value}};
}

}  // namespace

std::string frogClipPath(const std::string& id, const std::string& kind) { return "clips/" + id + "_" + kind + ".json"; }

std::string frogClipName(const std::string& kind) {
    std::string name;
    bool upper = true;
    for (char ch : kind) {
        if (ch == '_') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return name;
}

ClipDef frogClip(const FrogDesc& f, const PartList& parts, const std::string& kind) {
    const FrogRig rest = restFrogRig(parts);
    const bool root = f.moves == FrogMoves::RootMotion;
    if (kind == "idle") return idle(f, rest);
    if (kind == "hop") return hop(f, rest, root);
    if (kind == "turn_right") return turn(f, rest, root, 1);
    if (kind == "turn_left") return turn(f, rest, root, -1);
    if (kind == "jump") return jump(f, rest);
    if (kind == "fall") return fall(f, rest);
    if (kind == "eat") return eat(f, rest);
    if (kind == "swim") return swim(f, rest);
    if (kind == "right") return right(f, rest);
    throw std::logic_error("no frog clip kind " + kind);
}

std::string frogAnimatorPath(const std::string& id) { return "animators/" + id + ".json"; }

ordered_json frogAnimatorJson(const FrogDesc& f) {
    auto clip = [&](const char* kind) { return frogClipPath(f.id, kind); };
    ordered_json states = ordered_json::array({
        {{"name", "Idle"}, {"clip", clip("idle")}},
        {{"name", "Hop"}, {"clip", clip("hop")}},
        {{"name", "TurnRight"}, {"clip", clip("turn_right")}},
        {{"name", "TurnLeft"}, {"clip", clip("turn_left")}},
        {{"name", "Jump"}, {"clip", clip("jump")}, {"loop", false}},
        {{"name", "Fall"}, {"clip", clip("fall")}, {"loop", true}},
        {{"name", "Land"}, {"clip", clip("right")}, {"loop", false}},
        {{"name", "Eat"}, {"clip", clip("eat")}, {"loop", false}},
        {{"name", "Swim"}, {"clip", clip("swim")}},
    });
    auto go = [](const char* from, const char* to, float duration, ordered_json conditions, float exitTime = -1) {
        ordered_json t;
        if (std::string(from).empty()) t["fromAny"] = true;
        else t["from"] = from;
        t["to"] = to;
        if (!conditions.empty()) t["conditions"] = std::move(conditions);
        if (exitTime >= 0) t["exitTime"] = exitTime;
        t["duration"] = duration;
        return t;
    };
    using A = ordered_json::array_t;
    // Leaving a clip that moves the root switches at once: with root motion off (in the air) a
    // cross-fade would pose the root from that clip instead of leaving it where physics put it.
    // Eating and swimming start only from the states of a frog on the ground, never from the
    // jump: a jump must reach "Fall", which is how the bodies know it stopped rising.
    const char* grounded[] = {"Idle", "Hop", "TurnRight", "TurnLeft", "Land"};
    ordered_json transitions = ordered_json::array({
        go("", "Jump", 0, A{condition("Jump", "set"), condition("IsGrounded", "true")}),
        go("", "Fall", 0, A{condition("IsGrounded", "false")}),
    });
    for (const char* from : grounded) {
        transitions.push_back(go(from, "Eat", 0, A{condition("Eat", "set")}));
        transitions.push_back(go(from, "Swim", 0, A{condition("Swim", "set")}));
    }
    for (ordered_json t : ordered_json::array({
             go("Jump", "Fall", 0.1f, A{}, 1.0f),
             go("Fall", "Land", 0.05f, A{condition("IsGrounded", "true")}),
             go("Land", "Idle", 0.15f, A{}, 1.0f),
             go("Eat", "Idle", 0.15f, A{}, 1.0f),
             go("Swim", "Idle", 0.2f, A{compare("Forward", "less", 0.1f)}, 0.95f),
             go("Swim", "Hop", 0, A{compare("Forward", "greater", 0.1f)}, 0.95f),
             go("Idle", "Hop", 0.1f, A{compare("Forward", "greater", 0.1f)}),
             go("Idle", "TurnRight", 0.1f, A{compare("Turn", "greater", 0.1f)}),
             go("Idle", "TurnLeft", 0.1f, A{compare("Turn", "less", -0.1f)}),
             // A hop is finished before the frog stops or turns, so its feet never slide.
             go("Hop", "TurnRight", 0, A{compare("Turn", "greater", 0.5f)}, 0.95f),
             go("Hop", "TurnLeft", 0, A{compare("Turn", "less", -0.5f)}, 0.95f),
             go("Hop", "Idle", 0, A{compare("Forward", "less", 0.1f)}, 0.95f),
             go("TurnRight", "Hop", 0, A{compare("Forward", "greater", 0.1f)}, 0.95f),
             go("TurnLeft", "Hop", 0, A{compare("Forward", "greater", 0.1f)}, 0.95f),
             go("TurnRight", "Idle", 0, A{compare("Turn", "less", 0.1f)}, 0.95f),
             go("TurnLeft", "Idle", 0, A{compare("Turn", "greater", -0.1f)}, 0.95f),
         }))
        transitions.push_back(std::move(t));
    ordered_json out;
    out["parameters"] = ordered_json::array({param("Forward", "float"), param("Turn", "float"), param("Jump", "trigger"),
                                             {{"name", "IsGrounded"}, {"type", "bool"}, {"default", true}},
                                             param("Eat", "trigger"), param("Swim", "trigger")});
    out["layers"] = ordered_json::array({{{"name", "Base"}, {"default", "Idle"}, {"states", std::move(states)},
                                          {"transitions", std::move(transitions)}}});
    return out;
}

}  // namespace cr::critters
