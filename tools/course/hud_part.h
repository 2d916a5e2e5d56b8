#pragma once
// The hand-written in-race display (assets/course/hud.json): its objects, merged into the generated
// scene as they stand, and its role tables, which say which of its objects fill which field of the
// race behaviours:
//
//   { "controller": {"countText": "countText", "min_Text": "clockMin", ...},   GameController fields
//     "player":     {"StaminaBar": "staminaFill"},                            every PlayerAnimatorC
//     "autopilot":  {"startButton": "instrGo", "jumpButton": "jumpButton", ...},  RaceAutopilot
//     "position":   {"place_Text": "placeText", ...},                        RacePosition
//     "objects":    [ ... ] }
//
// Every id a role names must be an object of the display.
#include "engine/assets/json_doc.h"
#include "tools/course/scene_json.h"

#include <map>
#include <set>
#include <string>

namespace cr::course {

struct HudPart {
    Json objects = Json::array();
    std::map<std::string, std::string> controller, player, autopilot, position;
    /// Every id the display's objects declare.
    std::set<std::string> ids;
};

/// Reads the part; throws FileError where it is wrong.
HudPart readHudPart(const JsonDoc& doc);

/// Every id declared by `objects` and their children (for a duplicate check across the scene).
void collectIds(const Json& objects, std::set<std::string>& out, std::vector<std::string>& duplicates);

}  // namespace cr::course
