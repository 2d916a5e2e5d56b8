/*
 * Names each animal's model and clip files and lists them in the roster JSON, in the order of the
 * vector it is given. The roster takes its paths from the same helpers it offers to other code, so
 * a change of naming belongs in those helpers.
 */
#include "tools/critters/roster_file.h"

#include "tools/critters/json_text.h"

#include <nlohmann/json.hpp>

namespace cr::critters {

std::string modelFilePath(const std::string& id) { return "models/" + id + ".json"; }
// The file is named after the clip: "wolf" and "run" give clips/wolf_run.json.
std::string clipFilePath(const std::string& id, const std::string& kind) {
    return "clips/" + clipName(id, kind) + ".json";
}
std::string clipName(const std::string& id, const std::string& kind) { return id + "_" + kind; }

std::string rosterText(const std::vector<CritterDesc>& roster) {
    using nlohmann::ordered_json;
    ordered_json animals = ordered_json::array();
    for (const CritterDesc& s : roster) {
        ordered_json a;
        a["index"] = s.index;
        a["id"] = s.id;
        a["name"] = s.displayName;
        a["model"] = modelFilePath(s.id);
        // ordered_json keeps insertion order, so the clips come out in the order of kClipKinds.
        ordered_json clips;
        for (const std::string& kind : kClipKinds)
            clips[kind] = ordered_json{{"name", clipName(s.id, kind)}, {"file", clipFilePath(s.id, kind)}};
        a["clips"] = std::move(clips);
        animals.push_back(std::move(a));
    }
    ordered_json out;
    out["comment"] = "Made by tools/critters from assets/critters/*.json; paths are relative to this folder's parent.";
    out["animals"] = std::move(animals);
    return formatJson(out);
}

}  // namespace cr::critters
