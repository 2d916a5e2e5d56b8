#pragma once
// A sun lens flare made of soft sprites strung along the line from the sun through the screen
// centre. Strength 0 draws nothing at all.
#include "engine/render/sprite_batch.h"

#include <glm/glm.hpp>

namespace cr {

class Texture;

struct LensFlareDesc {
    /// The sun's position on screen (pixels, top-left origin).
    glm::vec2 sunScreen{0};
    /// Frame size in pixels.
    glm::vec2 screenSize{1280, 720};
    /// 0..1; 0 hides the flare.
    float strength = 1.0f;
    /// RGB 0..1.
    glm::vec3 tint{1.0f, 0.93f, 0.78f};
};

/// Flare opacity after fading it out as the sun leaves the screen (0 once it is a quarter of the
/// screen beyond an edge).
float lensFlareVisibility(const LensFlareDesc& flare);

/// Adds the flare's sprites (additive) to `batch`; `glow` is a soft disc, `ring` a thin ring.
void drawLensFlare(SpriteBatch& batch, const Texture& glow, const Texture& ring, const LensFlareDesc& flare);

}  // namespace cr
