#pragma once
// critters/roster.json: the roster in order, with what the selection screen shows and where each
// animal's model and clips are (paths relative to the generated asset folder).
#include "tools/critters/critter_desc.h"

#include <string>
#include <vector>

namespace cr::critters {

/// Where the generator writes an animal's files, relative to the generated asset folder.
std::string modelFilePath(const std::string& id);
/// `kind` is "idle", "run" or "jump".
std::string clipFilePath(const std::string& id, const std::string& kind);
/// The clip's name inside its file and for playing it: "wolf_run".
std::string clipName(const std::string& id, const std::string& kind);

/// The three clip kinds every animal has, in file order.
inline const std::vector<std::string> kClipKinds = {"idle", "run", "jump"};

/// The roster file text; `roster` is in roster order.
std::string rosterText(const std::vector<CritterDesc>& roster);

}  // namespace cr::critters
