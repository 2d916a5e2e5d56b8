#pragma once
// Frogs for the test scenes, as scene-file JSON: a physical body of the given type on layer 2
// ("Ignore Raycast", so its own ground ray passes through it), or the simple body with its four
// limb points. The physical frog's box reaches 0.02 below its origin, so standing, its origin
// (where the ground ray starts) is just above the ground rather than on it: a ray that starts on
// a surface does not see it.
#include "engine/math/math.h"

#include <string>

namespace frogtest {

inline std::string vec(const cr::Vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

/// `body` is "FrogCharacter2" or "FrogCharacter3"; `more` adds components (",{...}").
inline std::string physicalFrog(const std::string& name, const std::string& body, const cr::Vec3& position,
                                const cr::Vec3& rotation = cr::Vec3(0), const std::string& more = "",
                                bool kinematic = false) {
    return R"({"name": ")" + name + R"(", "layer": 2, "position": )" + vec(position) + R"(, "rotation": )" + vec(rotation) +
           R"(, "components": [
             {"type": "Animator", "controller": "animators/bullfrog.json", "applyRootMotion": true},
             {"type": "Rigidbody", "mass": 0.25, "isKinematic": )" + (kinematic ? "true" : "false") + R"(,
              "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
             {"type": "BoxCollider", "size": [0.8, 0.5, 0.8], "center": [0, 0.23, 0]},
             {"type": ")" + body + R"("})" + more + "]}";
}

/// The simple body; limbs at the corners of a 0.6 × 0.6 square, 0.05 up.
inline std::string simpleFrog(const std::string& name, const cr::Vec3& position, const std::string& more = "") {
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "position": )" + vec(position) + R"(,
      "components": [
        {"type": "Animator", "controller": "animators/pond_frog.json", "applyRootMotion": true},
        {"type": "FrogCharacter", "leftFoot": ")" + name + R"(_lf", "rightFoot": ")" + name + R"(_rf",
         "leftHand": ")" + name + R"(_lh", "rightHand": ")" + name + R"(_rh"})" + more + R"(],
      "children": [
        {"id": ")" + name + R"(_lf", "name": "LeftFoot", "position": [-0.3, 0.05, -0.3]},
        {"id": ")" + name + R"(_rf", "name": "RightFoot", "position": [0.3, 0.05, -0.3]},
        {"id": ")" + name + R"(_lh", "name": "LeftHand", "position": [-0.3, 0.05, 0.3]},
        {"id": ")" + name + R"(_rh", "name": "RightHand", "position": [0.3, 0.05, 0.3]}]})";
}

}  // namespace frogtest
