/*
 * Creates GPU objects on first request and hands out raw pointers to them, keyed by asset address
 * or by look. Meshes, models and textures stay until this object goes, while unpinned materials
 * are dropped by endFrame after a spell without use. Each material request stamps its entry with
 * the current frame, and a drop raises a generation number that makes every MaterialSlot look its
 * entry up again. A plain pointer from material() may therefore dangle after a later endFrame.
 */
#include "engine/render/gpu_resources.h"

#include "engine/assets/triangle_mesh.h"
#include "engine/render/mesh.h"
#include "engine/render/model_asset.h"
#include "engine/render/render_serial.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_asset.h"
#include "engine/render/texture.h"


namespace cr {

GpuResources::GpuResources(const Renderer& renderer) : renderer_(renderer), serial_(nextRenderSerial()) {}

GpuResources::~GpuResources() = default;

const Mesh* GpuResources::primitive(PrimitiveMesh mesh) {
    auto i = static_cast<std::size_t>(mesh);
    if (i >= primitives_.size()) return nullptr;
    if (!primitives_[i]) primitives_[i] = meshes_.get(primitiveShape(mesh), primitiveParams(mesh));
    return primitives_[i];
}

const Mesh* GpuResources::unitPlane() {
    if (!unitPlane_) {
        PartShapeParams p;
        p.width = 1;
        p.depth = 1;
        unitPlane_ = meshes_.get(PartShape::Plane, p);
    }
    return unitPlane_;
}

static MeshData meshDataOf(const TriangleMesh& t) {
    MeshData m;
    m.vertices.reserve(t.positions.size());
    // Tones count only when there is exactly one per vertex; otherwise every vertex gets 0 and the
    // mesh is marked untoned.
    const bool toned = t.tones.size() == t.positions.size() && !t.tones.empty();
    for (std::size_t i = 0; i < t.positions.size(); ++i) {
        const Vec3& p = t.positions[i];
        m.vertices.push_back({p, {0, 1, 0}, {p.x, p.z}, toned ? t.tones[i] : 0.0f});
    }
    m.indices = t.indices;
    m.toned = toned;
    return flatShaded(m);
}

const Mesh* GpuResources::triangleMesh(const std::shared_ptr<TriangleMesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshFiles_.find(mesh.get());
    if (it == meshFiles_.end()) {
        MeshData data = meshDataOf(*mesh);
        auto gpu = data.indices.empty() ? nullptr : std::make_unique<Mesh>(data);
        // A null result is stored as well, so an empty mesh is not converted again. Holding the
        // shared_ptr beside its raw key keeps the address from being reused by another asset.
        it = meshFiles_.emplace(mesh.get(), std::make_pair(mesh, std::move(gpu))).first;
    }
    return it->second.second.get();
}

const GpuModelParts& GpuResources::model(const std::shared_ptr<ModelAsset>& model) {
    auto it = models_.find(model.get());
    if (it != models_.end()) return it->second.second;
    GpuModelParts parts;
    for (const ModelPart& p : model->desc.parts) {
        const Mesh* mesh = meshes_.get(p.shape, p.params);
        parts.meshes.push_back(mesh);
        const std::optional<PartShapeParams> coarse = farShapeParams(p.shape, p.params);
        // All three lists get one element per part, null or not, so a part index works in each.
        parts.farMeshes.push_back(mesh && coarse ? meshes_.get(p.shape, *coarse) : nullptr);
        if (!mesh) {
            parts.materials.push_back(nullptr);
            continue;
        }
        MaterialKey k;
        k.colour = p.colour;
        k.lit = p.lit;
        k.transparent = p.transparent;
        // Flat quads and planes are seen from both sides in a model (ears, flags).
        k.doubleSided = p.shape == PartShape::Quad || p.shape == PartShape::Plane;
        Entry& e = entry(k);
        // The parts keep raw material pointers and do not stamp lastUsed when drawn, so without
        // the pin endFrame would free materials still in use.
        e.pinned = true;
        parts.materials.push_back(&e.material);
    }
    // Map nodes do not move, so the returned reference stays valid as further models are added.
    return models_.emplace(model.get(), std::make_pair(model, std::move(parts))).first->second.second;
}

const Texture* GpuResources::texture(const std::shared_ptr<Sprite>& sprite, bool repeat) {
    if (!sprite) return nullptr;
    // The repeat flag is part of the key because wrapping belongs to the texture: one sprite used
    // both ways gets two textures.
    auto key = std::make_pair(static_cast<const Sprite*>(sprite.get()), repeat);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.second.get();
    // Texture coordinates start at the bottom of a mesh, pictures at their top row.
    Image upright = sprite->image;
    // Flips a copy, since the sprite is shared and its own rows must stay as they are.
    flipRows(upright);
    TextureOptions o;
    o.repeat = repeat;
    if (sprite->pixelArt) {
        o.smooth = false;
        o.mipmaps = false;
    }
    auto tex = std::make_unique<Texture>(upright, o);
    const Texture* out = tex.get();
    textures_.emplace(key, std::make_pair(sprite, std::move(tex)));
    return out;
}

GpuResources::Entry& GpuResources::entry(const MaterialKey& key) {
    auto it = materials_.find(key);
    if (it == materials_.end()) {
        auto e = std::make_unique<Entry>();
        Material& m = e->material;
        m.colour = key.colour;
        m.toneColour = key.toneColour;
        m.texture = key.texture;
        m.uvScale = key.uvScale;
        m.lit = key.lit;
        m.transparent = key.transparent;
        m.receivesShadows = key.receivesShadows;
        m.fog = key.fog;
        m.doubleSided = key.doubleSided;
        it = materials_.emplace(key, std::move(e)).first;
    }
    it->second->lastUsed = frame_;
    return *it->second;
}

const Material* GpuResources::material(const MaterialKey& key) { return &entry(key).material; }

void GpuResources::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    bool dropped = false;
    for (auto it = materials_.begin(); it != materials_.end();) {
        // The sweep runs every 60 frames, so the real lifetime varies: an entry last used in frame
        // 59 goes at 300 (299 < 300), one from frame 60 stays then (300 < 300 fails) and goes at
        // 360.
        if (!it->second->pinned && it->second->lastUsed + kUnusedFrames < frame_) {
            it = materials_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    // Slots still holding a dropped entry must look again.
    if (dropped) ++generation_;
}

const Material* MaterialSlot::get(GpuResources& gpu, const MaterialKey& key) {
    // The serial and generation must match before entry_ is dereferenced, because the entry may
    // belong to another resource set or have been erased. A new slot fails at once on its null
    // entry_.
    if (entry_ && serial_ == gpu.serial_ && generation_ == gpu.generation_ && key_ == key) {
        auto* e = static_cast<GpuResources::Entry*>(entry_);
        // This path bypasses entry(), so it must stamp the use itself or a material drawn every
        // frame would be swept.
        e->lastUsed = gpu.frame_;
        return &e->material;
    }
    GpuResources::Entry& e = gpu.entry(key);
    entry_ = &e;
    key_ = key;
    serial_ = gpu.serial_;
    generation_ = gpu.generation_;
    return &e.material;
}

const Texture& GpuResources::softDisc() const { return renderer_.softDiscTexture(); }

}  // namespace cr
