#pragma once
// The process-wide layer table: names of the 32 layers and which pairs collide. Read from
// "physics.json" under the asset roots the first time it is needed (format in
// docs/physics-files.md); without that file the built-in table, which is the same as the shipped
// one, is used.
#include "engine/physics/backend/layers.h"

#include <optional>
#include <string>

namespace cr {

class JsonDoc;

/// Reads a layer file; throws FileError (`path:line:column: message`) at the offending value.
phys::LayerTable readPhysicsLayers(const JsonDoc& doc);
/// Parses the JSON text of a layer file; on failure nothing, and the FileError's text in `error`.
std::optional<phys::LayerTable> parsePhysicsLayers(const std::string& text, const std::string& source,
                                                   std::string* error);

/// The table in use (loaded on first use).
const phys::LayerTable& physicsLayers();
/// Replaces the table; every physics system filters with it from now on. For tests and tools.
void setPhysicsLayers(const phys::LayerTable& table);
/// Reads the table from an asset path ("physics.json"). On failure the table in use stays, the
/// error (`path:line:column: message`) is logged and returned; empty on success.
std::string loadPhysicsLayers(const std::string& assetPath = "physics.json");

}  // namespace cr
