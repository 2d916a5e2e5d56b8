#pragma once
// A model ready to draw: a shared mesh and a material for every part with a shape. Each frame the
// caller poses the parts (computePartMatrices) and submits them.
#include "engine/render/material.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/model.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace cr {

class Renderer;

class GpuModel {
public:
    /// Meshes come from `meshes` (shared with other models; must outlive this). Parts of equal
    /// colour and flags share one material so they batch together.
    GpuModel(const ModelDesc& model, MeshCache& meshes);
    GpuModel(const GpuModel&) = delete;
    GpuModel& operator=(const GpuModel&) = delete;

    const ModelDesc& desc() const { return desc_; }
    /// Null for a part without a shape.
    const Mesh* partMesh(std::size_t part) const { return parts_[part].mesh; }
    /// The part's material; change it to tint (it may be shared with parts of the same colour).
    Material& partMaterial(std::size_t part) { return *parts_[part].material; }

    /// Submits every shaped part. `partWorld` has one node matrix per part, from
    /// computePartMatrices; each part's meshScale is applied on top.
    void submit(Renderer& renderer, const std::vector<glm::mat4>& partWorld, std::uint64_t userId = 0,
                bool castsShadow = true, int layer = 0) const;

private:
    struct Part {
        const Mesh* mesh = nullptr;
        Material* material = nullptr;
        glm::mat4 meshScale{1};
    };
    ModelDesc desc_;
    std::vector<Part> parts_;
    std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace cr
