/*
 * Builds the animation clips from formulas alone, so a given name and seed yield the same curves
 * on every call.
 */
#include "bench/anim/bench_clips.h"

#include <cmath>

namespace cr::anim::bench {

// The chain grows on multiples of 3 and other numbers hang a limb on its current end: 2 gives
// Body/Limb2, 3 gives Body/Spine3, 4 gives Body/Spine3/Limb4. A parent is listed before its
// children.
std::vector<std::string> targetPaths() {
    std::vector<std::string> paths{""};
    std::string chain = "Body";
    paths.push_back(chain);
    for (int i = 2; i < kTargets; ++i) {
        if (i % 3 == 0) {
            chain += "/Spine" + std::to_string(i);
            paths.push_back(chain);
        } else {
            paths.push_back(chain + "/Limb" + std::to_string(i));
        }
    }
    return paths;
}

std::shared_ptr<const Clip> makeClip(const std::string& name, float seed) {
    Clip c;
    c.name = name;
    c.length = 1.0f + seed * 0.25f;
    c.wrap = WrapMode::Loop;
    for (const auto& path : targetPaths()) {
        for (Channel ch : {Channel::Position, Channel::Rotation}) {
            std::vector<Key> keys;
            for (int k = 0; k < kKeys; ++k) {
                // Dividing by kKeys - 1 puts the first key at 0 and the last at the clip's end:
                // seed 1 gives length 1.25 and keys about 0.114 apart.
                float t = c.length * float(k) / float(kKeys - 1);
                float a = std::sin(seed + float(k) * 0.7f + float(path.size()));
                glm::vec3 v = ch == Channel::Position ? glm::vec3(a * 0.1f, 1.0f + a * 0.05f, a * 0.2f)
                                                      : glm::vec3(a * 30.0f, a * 10.0f, a * 5.0f);
                keys.push_back({t, v, k % 2 ? Interp::Smooth : Interp::Linear});
            }
            c.curves.push_back({path, ch, Curve(std::move(keys))});
        }
    }
    c.events.push_back({0.5f, "Footstep", {}});
    return std::make_shared<const Clip>(std::move(c));
}

std::vector<std::shared_ptr<const Clip>> clipSet() {
    return {makeClip("Idle", 0), makeClip("Walk", 1), makeClip("Run", 2), makeClip("Jump", 3)};
}

}  // namespace cr::anim::bench
