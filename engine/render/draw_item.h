#pragma once
// What the renderer is asked to draw: plain values filled in by the scene's components.
#include <glm/glm.hpp>

#include <cstdint>

namespace cr {

class Mesh;
struct Material;

struct DrawItem {
    /// Not owned; both must stay alive until Renderer::endFrame.
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// Local-to-world matrix (world units).
    glm::mat4 world{1.0f};
    bool castsShadow = true;
    /// Caller's id for the visibility query (0 = not tracked). Several items may share one id:
    /// the id counts as visible when any of them was.
    std::uint64_t userId = 0;
    /// 0..31; a camera draws it when bit (1 << layer) of its culling mask is set.
    int layer = 0;
    /// Transparent items draw in increasing order of this (sprites' sorting order), and back to
    /// front among equals. Opaque items ignore it.
    int sortOrder = 0;
    /// A cheaper version of `mesh` (fewer facets, same size and place) drawn instead where the item
    /// is beyond the quality's far-detail distance from the camera; null draws `mesh` everywhere.
    const Mesh* farMesh = nullptr;
    /// It moved lately (RendererComponent::movedLately): a kept shadow map leaves it out, as it
    /// would have to be drawn again each time it moves (QualityLevers::keptShadows).
    bool moving = false;
};

/// Counts for the last drawScene calls of a frame (added over all cameras).
struct RenderStats {
    int itemsSubmitted = 0;
    /// Items drawn / skipped by the cameras' view volumes (counted once per camera).
    int itemsDrawn = 0;
    int itemsCulled = 0;
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int shadowCasters = 0;
    /// Shadow maps drawn (a kept one counts only in the frames it is drawn again).
    int shadowPasses = 0;
    long long triangles = 0;
    int cameras = 0;
    int spriteDrawCalls = 0;
    int sprites = 0;
    /// Particle draws (one per emitter and camera) and the particles in them.
    int particleDrawCalls = 0;
    int particles = 0;
};

}  // namespace cr
