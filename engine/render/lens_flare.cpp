/*
 * Places a fixed row of glow and ring sprites along the line from the sun through the screen
 * centre. One visibility factor, from the strength and how far the sun is off screen, scales every
 * sprite's opacity, and at zero nothing is queued.
 */
#include "engine/render/lens_flare.h"

#include <algorithm>
#include <cmath>

namespace cr {

float lensFlareVisibility(const LensFlareDesc& f) {
    if (f.strength <= 0 || f.screenSize.x <= 0 || f.screenSize.y <= 0) return 0.0f;
    glm::vec2 n = f.sunScreen / f.screenSize;  // 0..1 when on screen
    // The largest overshoot past any edge, as a share of the screen, or 0 inside. On a 1280 wide
    // frame a sun at x = 1408 gives n.x = 1.1, so outside is 0.1 and the fade is 1 - 0.1 / 0.25 =
    // 0.6.
    float outside = std::max({-n.x, n.x - 1.0f, -n.y, n.y - 1.0f, 0.0f});
    return std::clamp(f.strength, 0.0f, 1.0f) * std::clamp(1.0f - outside / 0.25f, 0.0f, 1.0f);
}

void drawLensFlare(SpriteBatch& batch, const Texture& glow, const Texture& ring, const LensFlareDesc& f) {
    const float v = lensFlareVisibility(f);
    if (v <= 0) return;
    const glm::vec2 centre = f.screenSize * 0.5f;
    const glm::vec2 axis = centre - f.sunScreen;
    // Sizing by the short side keeps sprites square at any aspect: at 1280x720 a size of 0.55 is
    // 396 pixels.
    const float unit = std::min(f.screenSize.x, f.screenSize.y);
    // Position along the sun-to-centre line (0 sun, 1 centre, 2 mirrored), size (of the short
    // screen side), opacity, ring or disc, colour shift.
    struct Element { float t, size, alpha; bool ring; glm::vec3 shift; };
    static const Element elements[] = {
        {0.00f, 0.55f, 0.22f, false, {1.00f, 0.88f, 0.70f}},
        {0.00f, 0.16f, 0.55f, false, {1.00f, 1.00f, 0.95f}},
        {0.45f, 0.07f, 0.22f, false, {0.80f, 1.00f, 0.85f}},
        {0.70f, 0.12f, 0.16f, true, {0.75f, 0.85f, 1.00f}},
        {1.05f, 0.05f, 0.25f, false, {1.00f, 0.80f, 0.60f}},
        {1.35f, 0.18f, 0.12f, true, {0.85f, 0.75f, 1.00f}},
        {1.70f, 0.09f, 0.18f, false, {0.70f, 0.90f, 1.00f}},
    };
    for (const Element& e : elements) {
        SpriteDesc s;
        s.position = f.sunScreen + axis * e.t;
        s.size = glm::vec2(e.size * unit);
        s.pivot = {0.5f, 0.5f};
        s.texture = e.ring ? &ring : &glow;
        s.colour = glm::vec4(f.tint * e.shift, e.alpha * v);
        s.blend = BlendMode::Additive;
        batch.draw(s);
    }
}

}  // namespace cr
