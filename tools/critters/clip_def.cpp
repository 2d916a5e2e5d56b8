/*
 * Collects animation keys in one track per path, reduces motionless channels to a single key, and
 * writes the clip as JSON. Numbers pass through `tidy` on output, and the ordered JSON type keeps
 * keys in the order they are assigned here.
 */
#include "tools/critters/clip_def.h"

#include "tools/critters/geometry.h"

namespace cr::critters {

namespace {

using nlohmann::ordered_json;

ordered_json keysJson(const std::vector<ClipKey>& keys) {
    ordered_json out = ordered_json::array();
    for (const ClipKey& k : keys) {
        ordered_json j;
        j["time"] = tidy(k.time);
        j["value"] = ordered_json::array({tidy(k.value.x), tidy(k.value.y), tidy(k.value.z)});
        out.push_back(std::move(j));
    }
    return out;
}

// Compares tidied values, so differences that would vanish in the written clip do not count as
// motion.
bool sameValue(const glm::vec3& a, const glm::vec3& b) {
    return tidy(a.x) == tidy(b.x) && tidy(a.y) == tidy(b.y) && tidy(a.z) == tidy(b.z);
}

}  // namespace

// A new path appends to `tracks`, so do not keep the returned reference across a later call.
ClipTrack& ClipDef::track(const std::string& path) {
    for (ClipTrack& t : tracks)
        if (t.path == path) return t;
    tracks.push_back({path, {}, {}, {}});
    return tracks.back();
}

// Two equal keys at 0.2 and 0.5 become one at 0; a single differing value returns the list
// untouched. An empty list stays empty.
std::vector<ClipKey> collapseStill(std::vector<ClipKey> keys) {
    for (const ClipKey& k : keys)
        if (!sameValue(k.value, keys.front().value)) return keys;
    if (keys.size() > 1) keys.resize(1);
    if (!keys.empty()) keys.front().time = 0;
    return keys;
}

ordered_json clipJson(const ClipDef& clip) {
    ordered_json out;
    out["name"] = clip.name;
    out["length"] = tidy(clip.length);
    out["wrap"] = clip.wrap;
    ordered_json targets = ordered_json::array();
    for (const ClipTrack& t : clip.tracks) {
        ordered_json j;
        j["path"] = t.path;
        // Channels without keys are left out rather than written as empty arrays.
        if (!t.position.empty()) j["position"] = keysJson(t.position);
        if (!t.rotation.empty()) j["rotation"] = keysJson(t.rotation);
        if (!t.scale.empty()) j["scale"] = keysJson(t.scale);
        targets.push_back(std::move(j));
    }
    out["targets"] = std::move(targets);
    if (!clip.events.empty()) {
        ordered_json events = ordered_json::array();
        for (const auto& [time, operation] : clip.events) events.push_back({{"time", tidy(time)}, {"operation", operation}});
        out["events"] = std::move(events);
    }
    return out;
}

}  // namespace cr::critters
