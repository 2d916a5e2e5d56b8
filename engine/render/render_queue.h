#pragma once
// What render components hand the render system each frame: world matrices with local bounds for
// culling and visibility, and, when the frame is drawn, the GPU mesh and material.
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace cr {

class GpuResources;
class Mesh;
struct Material;
struct ParticleDraw;

struct RenderItem {
    /// Local-to-world matrix (world units).
    glm::mat4 world{1.0f};
    /// Bounds of the mesh in its own space; must outlive the frame.
    const Bounds* bounds = nullptr;
    /// Only when the frame is drawn; both must outlive the frame.
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// 0..31, tested against each camera's culling mask.
    int layer = 0;
    bool castsShadow = true;
    /// Moved lately (DrawItem::moving).
    bool moving = false;
    /// Transparent items draw in increasing sort order.
    int sortOrder = 0;
    /// Instead of mesh and material: an emitter's particles (world positions, so `world` is the
    /// identity and `bounds` the world sphere around them). Must outlive the frame.
    const ParticleDraw* particles = nullptr;
    /// A cheaper version of `mesh` for far away (DrawItem::farMesh); optional.
    const Mesh* farMesh = nullptr;
};

class RenderQueue {
public:
    /// The GPU side when this frame is drawn; null in a run without a GPU, where only the world
    /// matrix, bounds and layer of each item matter (culling and visibility).
    GpuResources* gpu() const { return gpu_; }
    /// The frame keeps its shadow map for what stands still (QualityLevers::keptShadows): a model
    /// that moves is in no map, and its blob shadow stands in for its shape. False without a GPU.
    bool keptShadows() const { return keptShadows_; }
    /// The direction the sun's light travels (unit) when the frame is drawn; straight down otherwise.
    const glm::vec3& sunDirection() const { return sun_; }
    void add(const RenderItem& item) { items_.push_back({item, owner_}); }

    // --- the render system's side ------------------------------------------------------------
    struct Entry {
        RenderItem item;
        std::uint32_t owner;
    };
    void begin(GpuResources* gpu, bool keptShadows = false, const glm::vec3& sun = {0, -1, 0}) {
        gpu_ = gpu;
        keptShadows_ = gpu && keptShadows;
        const float len = glm::length(sun);
        sun_ = len > 0 ? sun / len : glm::vec3(0, -1, 0);
        items_.clear();
    }
    void setOwner(std::uint32_t owner) { owner_ = owner; }
    const std::vector<Entry>& entries() const { return items_; }

private:
    GpuResources* gpu_ = nullptr;
    bool keptShadows_ = false;
    glm::vec3 sun_{0, -1, 0};
    std::uint32_t owner_ = 0;
    std::vector<Entry> items_;
};

}  // namespace cr
