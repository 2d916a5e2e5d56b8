#pragma once
// Clip files (JSON). The format is described in docs/clip-files.md.
#include "engine/anim/clip.h"
#include "engine/anim/result.h"
#include "engine/assets/json_doc.h"

#include <string>
#include <string_view>

namespace cr::anim {

/// Reads a clip from a parsed document. On any error nothing is loaded and the error reads
/// "path:line:column: message (at /json/pointer)".
Result<Clip> readClip(const JsonDoc& doc);

/// Parses the clip file text `text`; `path` only names the file in errors ("path:line:column:
/// message").
Result<Clip> parseClip(std::string_view text, const std::string& path);

/// Reads and parses the clip file at `path`.
Result<Clip> loadClipFile(const std::string& path);

}  // namespace cr::anim
