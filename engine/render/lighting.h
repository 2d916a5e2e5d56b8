#pragma once
// The world's light and air: one sun, a warm ambient, distance fog and the sky behind it all.
// Defaults are the picture-book look: soft sun from the upper left, cool soft shadows, pale blue
// horizon under a deeper blue sky, and no pure black anywhere.
#include <glm/glm.hpp>

namespace cr {

struct LightingDesc {
    /// Direction the sunlight travels (toward the ground), world space; normalised on use.
    /// The default comes from the upper left and a little behind a camera looking along +Z.
    glm::vec3 sunDirection{0.45f, -0.78f, 0.42f};
    /// Sun colour (RGB 0..1) and strength.
    glm::vec3 sunColour{1.0f, 0.95f, 0.84f};
    float sunIntensity = 0.62f;
    /// Ambient light from above (cool sky) and from below (warm ground bounce), RGB 0..1. Shadowed
    /// faces get only this, which keeps shadows cool and never black.
    glm::vec3 ambientSky{0.60f, 0.66f, 0.78f};
    glm::vec3 ambientGround{0.62f, 0.55f, 0.44f};
    float ambientIntensity = 0.62f;

    /// Sky gradient (RGB 0..1): at the horizon, and straight up.
    glm::vec3 skyHorizon{0.80f, 0.90f, 0.97f};
    glm::vec3 skyZenith{0.30f, 0.56f, 0.86f};
    /// Sun disc and glow drawn in the sky (0 = none).
    float sunDiscStrength = 1.0f;

    /// Fog from `fogStart` to `fogEnd` (world units from the camera), fading into the sky colour
    /// seen in that direction; `fogMax` caps it (0..1).
    bool fog = true;
    float fogStart = 45.0f;
    float fogEnd = 260.0f;
    float fogMax = 0.85f;
    /// Fog colour (RGB 0..1) and, in A, how much of it replaces the sky colour (0..1). The
    /// default A of 0 keeps the fog the colour of the sky behind each thing.
    glm::vec4 fogColour{0.80f, 0.90f, 0.97f, 0.0f};

    /// Sun shadows: a shadow map covering `shadowDistance` world units in front of the camera,
    /// `shadowMapSize` texels square, with soft (filtered) edges. `shadowStrength` 0..1 is how much
    /// sunlight a shadow removes.
    bool shadows = true;
    float shadowDistance = 50.0f;
    int shadowMapSize = 1024;
    float shadowStrength = 0.8f;
};

}  // namespace cr
