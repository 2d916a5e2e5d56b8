#pragma once
// Animal description files (assets/critters/<id>.json) into CritterDesc values, and the roster
// they make.
#include "tools/critters/critter_desc.h"
#include "engine/assets/json_doc.h"

#include <string>
#include <vector>

namespace cr::critters {

/// True for ids made of lower-case letters, digits and '_' (they name output files).
bool isValidCritterId(const std::string& id);

/// Reads one animal from a parsed file. Throws FileError ("path:line:column: message") on an unknown
/// field, a value of the wrong kind or out of range, or an id that cannot name a file.
CritterDesc readCritterDesc(const JsonDoc& doc, const std::string& id);

/// Loads `path`; the id is the file name without ".json". Throws FileError.
CritterDesc loadCritterDesc(const std::string& path);

/// The animals in roster order. Throws FileError unless their indices are exactly 0..n-1, each once
/// (the error names the file of the missing or repeated place).
std::vector<CritterDesc> orderRoster(std::vector<CritterDesc> critters, const std::vector<std::string>& paths);

}  // namespace cr::critters
