#pragma once
// A frog's clips and its animator controller (docs/clip-files.md, docs/animator-files.md).
//
// Clips: idle, hop (one hop forward, loops), turn_right and turn_left (a shuffle on the spot,
// loops), jump (the take-off, once), fall (loops), eat (the tongue shoots
// out and calls "TongueOut" on the frog at full reach, once), swim (loops) and right (a wobble
// back onto the feet after a landing, once). For a frog that moves by root motion the hop carries
// it forward and the turn turns it; for one that moves by physics they move the limbs only.
#include "tools/critters/clip_def.h"
#include "tools/critters/frog_desc.h"
#include "tools/critters/part_list.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cr::critters {

/// Where a frog's clip goes: "clips/<id>_<kind>.json".
std::string frogClipPath(const std::string& id, const std::string& kind);
/// The clip's name inside its file: "Fall" for "fall", "TurnLeft" for "turn_left".
std::string frogClipName(const std::string& kind);

/// The clip kinds every frog has, in file order.
inline const std::vector<std::string> kFrogClipKinds = {"idle", "hop", "turn_right", "turn_left", "jump", "fall",
                                                         "eat", "swim", "right"};

/// The clip of `kind` (one of kFrogClipKinds), in "clips/<id>_<kind>.json". Its name is the kind
/// capitalised ("Fall"): the frog bodies tell a fall by the name of the clip playing.
ClipDef frogClip(const FrogDesc& f, const PartList& parts, const std::string& kind);

/// Where the frog's animator controller goes: "animators/<id>.json".
std::string frogAnimatorPath(const std::string& id);

/// The animator controller: the parameters "Forward", "Turn" (floats), "Jump", "Eat", "Swim"
/// (triggers) and "IsGrounded" (bool, true at first), and the states that play the clips, with
/// "Fall" as the state (and clip name suffix) a jump turns into.
nlohmann::ordered_json frogAnimatorJson(const FrogDesc& f);

}  // namespace cr::critters
