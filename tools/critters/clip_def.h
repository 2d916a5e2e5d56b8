#pragma once
// An animation clip as the generator assembles it, and its clip file text (docs/clip-files.md).
#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace cr::critters {

struct ClipKey {
    /// Seconds from the clip's start.
    float time = 0;
    /// World units (position) or Euler degrees applied Z, X, Y (rotation). Keys run straight to
    /// the next one; the generator samples densely enough that the straight runs do not show.
    glm::vec3 value{0};
};

struct ClipTrack {
    /// Part path under the animal ("body/leg_fl").
    std::string path;
    std::vector<ClipKey> position;
    std::vector<ClipKey> rotation;
    /// Scale factors per axis.
    std::vector<ClipKey> scale;
};

struct ClipDef {
    std::string name;
    /// Seconds.
    float length = 1;
    /// "loop" or "once".
    std::string wrap = "once";
    std::vector<ClipTrack> tracks;
    /// Operations the clip calls on its object as it passes their times (seconds, operation).
    std::vector<std::pair<float, std::string>> events;

    /// The track of `path`, added at the end when missing.
    ClipTrack& track(const std::string& path);
};

/// Keys whose values are all equal collapse to the first one: a still channel costs one key.
std::vector<ClipKey> collapseStill(std::vector<ClipKey> keys);

/// The clip file as JSON: {"name", "length", "wrap", "targets"}; numbers rounded by `tidy`.
nlohmann::ordered_json clipJson(const ClipDef& clip);

}  // namespace cr::critters
