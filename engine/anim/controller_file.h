#pragma once
// Animator controller files (JSON). The format is described in docs/animator-files.md.
#include "engine/anim/controller.h"
#include "engine/anim/result.h"
#include "engine/assets/json_doc.h"

#include <string>
#include <string_view>

namespace cr::anim {

/// Reads a controller from a parsed document. On any error nothing is loaded and the error reads
/// "path:line:column: message (at /json/pointer)".
Result<ControllerDef> readController(const JsonDoc& doc);

/// Parses the controller file text `text`; `path` only names the file in errors ("path:line:column:
/// message").
Result<ControllerDef> parseController(std::string_view text, const std::string& path);

/// Reads and parses the controller file at `path`.
Result<ControllerDef> loadControllerFile(const std::string& path);

}  // namespace cr::anim
