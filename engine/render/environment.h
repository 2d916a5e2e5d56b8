#pragma once
// The "environment" section of a scene file: the scene's sun, ambient light, sky, fog and shadows.
// A scene without the section gets the default picture-book look (lighting.h); keys not given keep
// their defaults. See docs/rendering.md.
//
//   "environment": { "sunDirection": [0.45, -0.78, 0.42], "sunColour": "#FFF2D6",
//                    "ambientSky": "#99A8C7", "fogStart": 45, "fogEnd": 260, "shadows": true }
#include "engine/assets/json_doc.h"
#include "engine/render/lighting.h"

namespace cr {

/// `base` with the section's keys applied. Throws FileError at the offending key or value (an
/// unknown key, a wrong kind, a zero sun direction, a fog that ends before it starts ...).
LightingDesc readEnvironment(const JsonNode& section, const LightingDesc& base = {});

/// Registers the section with the scene loader: checked while the scene is built, applied to the
/// world's render system once its objects are live. Safe to call more than once.
void registerEnvironmentSection();

}  // namespace cr
