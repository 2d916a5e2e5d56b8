#pragma once
// How a surface looks. Plain data: the renderer batches items that share one Material object
// (by address) and one Mesh into a single instanced draw, so share materials where you can.
#include <glm/glm.hpp>

namespace cr {

class Texture;

struct Material {
    /// RGBA 0..1; multiplies the texture. Alpha matters only for transparent materials.
    glm::vec4 colour{1, 1, 1, 1};
    /// RGBA 0..1: on a toned mesh, the colour where the tone is above 0 (`colour` below it). The
    /// line between the two stays crisp at any distance and is smoothed across one pixel.
    glm::vec4 toneColour{1, 1, 1, 1};
    /// Optional; not owned, must outlive every frame it is drawn in.
    const Texture* texture = nullptr;
    /// Texture coordinates are multiplied by this (tiling ground).
    glm::vec2 uvScale{1, 1};
    /// Sun, ambient and shadows; unlit shows the colour as it is.
    bool lit = true;
    /// Alpha-blended, drawn after the opaque ones from back to front, without writing depth.
    bool transparent = false;
    bool receivesShadows = true;
    /// Fades into the sky with distance.
    bool fog = true;
    /// Both sides visible (leaves, flags, quads seen from behind).
    bool doubleSided = false;
};

}  // namespace cr
