#pragma once
// Frog description files (assets/frogs/<id>.json) into FrogDesc values.
#include "engine/assets/json_doc.h"
#include "tools/critters/frog_desc.h"

#include <string>

namespace cr::critters {

/// Reads one frog from a parsed file. Throws FileError ("path:line:column: message") on an unknown
/// field, a value of the wrong kind or out of range, or an id that cannot name a file.
FrogDesc readFrogDesc(const JsonDoc& doc, const std::string& id);

/// Loads `path`; the id is the file name without ".json". Throws FileError.
FrogDesc loadFrogDesc(const std::string& path);

}  // namespace cr::critters
