#pragma once
// JSON text that people can read and diff: a container that fits on one line stays on one line,
// a longer one opens up one member per line. The same value always gives the same bytes.
#include <nlohmann/json.hpp>

#include <string>

namespace cr::critters {

/// `value` as text ending in a newline; lines are kept within `width` characters where a single
/// member allows it.
std::string formatJson(const nlohmann::ordered_json& value, int width = 110);

}  // namespace cr::critters
