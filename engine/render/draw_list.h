#pragma once
// The CPU half of drawing a view: cull items against a view volume, group what is left into
// instanced batches (same mesh and material), and order transparent items back to front.
// Pure functions over plain data, so they are tested without a GPU.
#include "engine/render/draw_item.h"
#include "engine/render/frustum.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace cr {

struct InstanceBatch {
    const Mesh* mesh = nullptr;
    /// Null in shadow batches (depth only: the material does not matter).
    const Material* material = nullptr;
    /// Shadow batches: draw both faces (the material is double-sided).
    bool twoSided = false;
    /// Range in DrawList::instances.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct DrawList {
    std::vector<glm::mat4> instances;
    std::vector<InstanceBatch> batches;
    void clear() {
        instances.clear();
        batches.clear();
    }
};

/// World bounding sphere of an item (its mesh's sphere through its world matrix).
void itemSphere(const DrawItem& item, glm::vec3& centre, float& radius);

/// Indices of drawable items (mesh and material set, layer in `layerMask`) whose sphere touches
/// `frustum`, split into opaque and transparent. `culled` counts the drawable ones left out.
void cullItems(const std::vector<DrawItem>& items, const Frustum& frustum, std::uint32_t layerMask,
               std::vector<std::uint32_t>& opaque, std::vector<std::uint32_t>& transparent, int& culled);
/// Indices of opaque shadow casters that can throw a shadow into the shadowed part of the view:
/// inside the light's volume, and with the sphere swept `reach` world units along the light
/// (`lightDirection`, unit) touching `viewSlice`.
void cullShadowCasters(const std::vector<DrawItem>& items, const Frustum& lightFrustum, const Frustum& viewSlice,
                       const glm::vec3& lightDirection, float reach, std::vector<std::uint32_t>& casters);
/// Indices of the opaque shadow casters that stand still (not DrawItem::moving) with a sphere of
/// at least `minRadius` world units touching `lightFrustum`: what a kept shadow map holds.
void cullKeptCasters(const std::vector<DrawItem>& items, const Frustum& lightFrustum, float minRadius,
                     std::vector<std::uint32_t>& casters);

/// Appends batches of `indices` grouped by material then mesh (one instanced draw each); inside a
/// batch the nearest come first along `cameraForward`, so hidden pixels are rejected by depth
/// before they are shaded.
void buildOpaqueBatches(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& indices,
                        const glm::vec3& cameraPosition, const glm::vec3& cameraForward, DrawList& out);
/// Appends batches grouped by mesh and sidedness alone, for depth-only passes.
void buildShadowBatches(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& indices,
                        DrawList& out);
/// Orders `indices` by sort order, then farthest first along the camera's forward axis (by sphere
/// centre), then appends one batch per run of neighbours that share mesh and material.
void buildTransparentBatches(const std::vector<DrawItem>& items, std::vector<std::uint32_t> indices,
                             const glm::vec3& cameraPosition, const glm::vec3& cameraForward,
                             DrawList& out);

}  // namespace cr
