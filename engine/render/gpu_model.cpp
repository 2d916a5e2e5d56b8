/*
 * Resolves each model part to a cached mesh and a material shared by parts of equal look, then
 * turns posed parts into draw items. The constructor does the matching once; submit only combines
 * matrices and flags, reading the same part index from three lists.
 */
#include "engine/render/gpu_model.h"

#include "engine/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cr {

GpuModel::GpuModel(const ModelDesc& model, MeshCache& meshes) : desc_(model) {
    for (const ModelPart& p : desc_.parts) {
        Part part;
        part.mesh = meshes.get(p.shape, p.params);
        part.meshScale = glm::scale(glm::mat4(1), p.meshScale);
        if (part.mesh) {
            // Flat quads and planes are seen from both sides in a model (ears, flags).
            const bool doubleSided = p.shape == PartShape::Quad || p.shape == PartShape::Plane;
            for (const auto& m : materials_) {
                if (m->colour == p.colour && m->lit == p.lit && m->transparent == p.transparent &&
                    m->doubleSided == doubleSided) {
                    part.material = m.get();
                    break;
                }
            }
            if (!part.material) {
                auto m = std::make_unique<Material>();
                m->colour = p.colour;
                m->lit = p.lit;
                m->transparent = p.transparent;
                m->doubleSided = doubleSided;
                // The raw pointer stays valid while materials_ grows, because the vector moves the
                // unique_ptr and not the Material.
                part.material = m.get();
                materials_.push_back(std::move(m));
            }
        }
        // A part without a mesh is stored too, which keeps parts_ aligned with desc_.parts and
        // partWorld.
        parts_.push_back(part);
    }
}

void GpuModel::submit(Renderer& renderer, const std::vector<glm::mat4>& partWorld, std::uint64_t userId,
                      bool castsShadow, int layer) const {
    for (std::size_t i = 0; i < parts_.size() && i < partWorld.size(); ++i) {
        const Part& p = parts_[i];
        if (!p.mesh) continue;
        DrawItem item;
        item.mesh = p.mesh;
        item.material = p.material;
        // meshScale sits on the right, so it stretches the mesh before the node matrix places it.
        item.world = partWorld[i] * p.meshScale;
        item.castsShadow = castsShadow && desc_.parts[i].castsShadow;
        item.userId = userId;
        item.layer = layer;
        renderer.submit(item);
    }
}

}  // namespace cr
