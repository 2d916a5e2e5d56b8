#pragma once
// The "navigation" section of a scene file: the bake parameters of the scene's navmesh, by the
// names of NavBakeParams ({"navigation": {"cellSize": 0.2, "agentRadius": 0.5, "partition":
// "Monotone"}}). Parameters not given keep their defaults.
#include "engine/assets/json_doc.h"
#include "engine/nav/backend/nav_bake_params.h"

namespace cr {

/// Reads and checks a section; throws FileError at the offending value (or at the section, for a
/// limit broken by a parameter the section leaves at its default).
NavBakeParams readNavBakeParams(const JsonNode& node);

/// Registers NavBakeParams as a record and NavPartition as an enumeration (the section's reader
/// needs both). Safe to call more than once.
void registerNavBakeParamsType();

/// Registers the section with the scene loader: checked while a scene is built, handed to the
/// world's NavigationSystem for its bake once the objects are live.
void registerNavSection();

}  // namespace cr
