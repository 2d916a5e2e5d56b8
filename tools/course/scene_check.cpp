/*
 * Finds broken ids in an assembled scene and returns them as messages, leaving the scene as it is.
 * The ids are collected from the whole scene first and the references checked in a second pass, so
 * an object may refer to one declared after it. That second pass recurses through the children and
 * looks at both an object's own components and its "set" entries.
 */
#include "tools/course/scene_check.h"

#include "tools/course/hud_part.h"

#include <map>
#include <set>

namespace cr::course {

namespace {

// Fields that hold object or component references, by component type.
const std::map<std::string, std::set<std::string>>& referenceFields() {
    // A field missing from this table is checked only for event targets, so a new reference field
    // has to be added here or a wrong id in it goes unreported.
    static const std::map<std::string, std::set<std::string>> fields = {
        {"GameController", {"countText", "pausePanel", "mainCanvas", "fillerImg", "wonPanel", "lostPanel", "countPanel",
                            "instr_Panel", "secondCam", "MainCam", "Animals", "Coin_Taken", "Music_Aud", "min_Text",
                            "sec_Text", "coins_Text", "wonTime_Text", "wonCoins_Text", "lostTime_Text", "lostCoins_Text",
                            "beep_Aud", "go_Aud", "won_Aud", "lost_Aud"}},
        {"PlayerAnimatorC", {"Trigs", "StaminaBar", "boosterEffect"}},
        {"AIWaypointSystem", {"points"}},
        {"Coins", {"coinText"}},
        {"CheckpointBeacon", {"trigger", "marker", "flash"}},
        {"RaceAutopilot", {"startButton", "jumpButton", "boostButton"}},
        {"CoinChime", {"source"}},
        {"RacePosition", {"checkpoints", "place_Text", "wonPlace_Text", "lostPlace_Text"}},
        {"EffectsVolume", {"sources"}},
        {"BoostIndicator", {"glow"}},
    };
    return fields;
}

// Takes a single id or a list of them, nested lists included; a value that is neither a string nor
// an array passes without a message.
void checkValue(const Json& v, const std::string& where, const std::set<std::string>& ids, std::vector<std::string>& out) {
    if (v.is_string() && !ids.count(v.get<std::string>())) out.push_back(where + " refers to \"" + v.get<std::string>() + "\", which no object declares");
    if (v.is_array())
        for (const Json& e : v) checkValue(e, where, ids, out);
}

void checkComponent(const std::string& type, const Json& fields, const std::string& where, const std::set<std::string>& ids,
                    std::vector<std::string>& out) {
    auto it = referenceFields().find(type);
    // The table decides which fields are read as ids, but event targets are checked in any
    // component type, listed or not.
    for (auto f = fields.begin(); f != fields.end(); ++f) {
        const std::string at = where + " " + type + "." + f.key();
        if (it != referenceFields().end() && it->second.count(f.key())) checkValue(f.value(), at, ids, out);
        // Event lists: arrays of {"target": id, ...}.
        if (f.value().is_array())
            for (const Json& e : f.value())
                if (e.is_object() && e.contains("target")) checkValue(e["target"], at, ids, out);
    }
}

void walk(const Json& objects, const std::set<std::string>& ids, std::vector<std::string>& out) {
    for (const Json& o : objects) {
        const std::string where = "object \"" + o.value("name", std::string("?")) + "\"";
        if (o.contains("components"))
            for (const Json& c : o["components"]) checkComponent(c.value("type", ""), c, where, ids, out);
        // "set" is keyed by component type, as in {"SphereCollider": {"radius": 1}}, so the key
        // stands in for the "type" that a component entry carries itself.
        if (o.contains("set"))
            for (auto it = o["set"].begin(); it != o["set"].end(); ++it) checkComponent(it.key(), it.value(), where, ids, out);
        if (o.contains("children")) walk(o["children"], ids, out);
    }
}

}  // namespace

// Duplicates are reported first, then bad references; an empty result means neither was found. The
// scene must have an "objects" entry, since the const lookup cannot create one.
std::vector<std::string> checkSceneIds(const Json& scene) {
    std::vector<std::string> out;
    std::set<std::string> ids;
    std::vector<std::string> dup;
    collectIds(scene["objects"], ids, dup);
    for (const std::string& d : dup) out.push_back("id \"" + d + "\" is declared twice");
    walk(scene["objects"], ids, out);
    return out;
}

}  // namespace cr::course
