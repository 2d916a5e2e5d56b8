#pragma once
// The GPU side of the render components: one mesh per distinct shape, one material per distinct
// look, one texture per picture, shared by every component that asks for the same thing. Sharing
// is what lets the renderer draw thousands of objects in a few instanced calls.
#include "engine/render/material.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/primitive_mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace cr {

class Renderer;
class Texture;
struct ModelAsset;
struct Sprite;
struct TriangleMesh;

/// Everything that makes two materials different. Components keep the key they last asked for
/// and ask again only when it changes.
struct MaterialKey {
    glm::vec4 colour{1};
    glm::vec4 toneColour{1};
    const Texture* texture = nullptr;
    glm::vec2 uvScale{1};
    bool lit = true;
    bool transparent = false;
    bool receivesShadows = true;
    bool fog = true;
    bool doubleSided = false;

    bool operator==(const MaterialKey& o) const {
        return colour == o.colour && toneColour == o.toneColour && texture == o.texture && uvScale == o.uvScale && lit == o.lit &&
               transparent == o.transparent && receivesShadows == o.receivesShadows && fog == o.fog &&
               doubleSided == o.doubleSided;
    }
    bool operator<(const MaterialKey& o) const {
        auto t = [](const MaterialKey& k) {
            return std::make_tuple(k.colour.x, k.colour.y, k.colour.z, k.colour.w, k.toneColour.x, k.toneColour.y,
                                   k.toneColour.z, k.toneColour.w, k.texture, k.uvScale.x,
                                   k.uvScale.y, k.lit, k.transparent, k.receivesShadows, k.fog, k.doubleSided);
        };
        return t(*this) < t(o);
    }
};

class GpuResources;

/// A component's cached material: it asks the resources again only when its key changes or the
/// resources let unused materials go, so a steady scene does no lookups at all.
class MaterialSlot {
public:
    const Material* get(GpuResources& gpu, const MaterialKey& key);

private:
    MaterialKey key_;
    void* entry_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint64_t generation_ = 0;
};

/// A model's parts on the GPU: a mesh and a material per part (null for a shapeless pivot).
struct GpuModelParts {
    std::vector<const Mesh*> meshes;
    /// Per part: the same shape with fewer facets for far away, or null when it has none fewer.
    std::vector<const Mesh*> farMeshes;
    std::vector<const Material*> materials;
};

class GpuResources {
public:
    /// Needs a current GL context for its whole life; `renderer` supplies the built-in textures.
    explicit GpuResources(const Renderer& renderer);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    const Mesh* primitive(PrimitiveMesh mesh);
    /// The mesh of any part shape. Looks the shape up by text: keep the result rather than asking
    /// every frame.
    const Mesh* shape(PartShape shape, const PartShapeParams& params) { return meshes_.get(shape, params); }
    /// A 1 x 1 plane facing up (blob shadows).
    const Mesh* unitPlane();
    /// A mesh file's triangles, flat-shaded, with texture coordinates from x and z and its tones
    /// when it has them (made on first request; the asset is kept alive with it). Null for a mesh
    /// with no usable triangle.
    const Mesh* triangleMesh(const std::shared_ptr<TriangleMesh>& mesh);
    /// The model's meshes and materials (made on first request; the asset is kept alive with them).
    const GpuModelParts& model(const std::shared_ptr<ModelAsset>& model);
    /// The picture as a texture; `repeat` tiles it (materials) instead of clamping (sprites).
    const Texture* texture(const std::shared_ptr<Sprite>& sprite, bool repeat);
    /// The shared material of this look. Prefer a MaterialSlot, which caches it.
    const Material* material(const MaterialKey& key);
    /// The soft disc blob shadows are drawn with.
    const Texture& softDisc() const;

    /// Differs between any two resource sets of the process, so a component's cached material
    /// from another set is never used.
    std::uint64_t serial() const { return serial_; }
    std::size_t materialCount() const { return materials_.size(); }

    /// Once per frame. Materials no component has drawn with for a while are let go, so a colour
    /// that changes every frame (a pulse, a fade) does not pile up materials.
    void endFrame();
    /// Frames a material may go unused before it is let go.
    static constexpr std::uint64_t kUnusedFrames = 240;

private:
    friend class MaterialSlot;
    struct Entry {
        Material material;
        std::uint64_t lastUsed = 0;
        bool pinned = false;  // held by a model's parts
    };
    Entry& entry(const MaterialKey& key);

    const Renderer& renderer_;
    std::uint64_t serial_;
    std::uint64_t frame_ = 0;
    std::uint64_t generation_ = 1;
    MeshCache meshes_;
    std::array<const Mesh*, 7> primitives_{};
    const Mesh* unitPlane_ = nullptr;
    std::map<MaterialKey, std::unique_ptr<Entry>> materials_;
    std::map<const TriangleMesh*, std::pair<std::shared_ptr<TriangleMesh>, std::unique_ptr<Mesh>>> meshFiles_;
    std::map<const ModelAsset*, std::pair<std::shared_ptr<ModelAsset>, GpuModelParts>> models_;
    std::map<std::pair<const Sprite*, bool>, std::pair<std::shared_ptr<Sprite>, std::unique_ptr<Texture>>> textures_;
};

}  // namespace cr
