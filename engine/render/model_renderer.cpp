#include "engine/render/model_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

const Bounds& blobBounds() {
    static const Bounds b = computeBounds(makePlane(1, 1, 1));
    return b;
}

// Cool and dark, never black.
constexpr glm::vec3 kBlobColour{0.10f, 0.14f, 0.24f};
// Just above the ground, so the disc does not fight with it for depth.
constexpr float kBlobLift = 0.02f;

}  // namespace

void ModelRenderer::setModel(const AssetRef<ModelAsset>& model) {
    model_ = model;
    if (!alive() || !object().isLive()) return;
    removeParts();
    buildParts();
}

void ModelRenderer::onLiveStateChanged() {
    RendererComponent::onLiveStateChanged();
    if (alive()) {
        if (object().isLive() && !built_) buildParts();
    } else if (object().alive() && !object().isBeingDestroyed()) {
        // The renderer alone is being removed: its part objects go with it.
        removeParts();
    }
}

void ModelRenderer::removeParts() {
    // Destroying the top parts takes their subtrees with them.
    for (const Ref<Transform>& r : parts_)
        if (Transform* t = r.get(); t && t->parent() == &transform()) world().destroyNow(t->object());
    parts_.clear();
    built_ = false;
}

void ModelRenderer::buildParts() {
    built_ = true;
    parts_.clear();
    if (!model_) return;
    const ModelDesc& desc = model_->desc;
    parts_.reserve(desc.parts.size());
    for (const ModelPart& p : desc.parts) {
        Transform* parent = p.parent < 0 ? &transform() : parts_[static_cast<std::size_t>(p.parent)].get();
        if (!parent) parent = &transform();
        SceneObject& o = world().createObject(p.name, parent);
        o.setLayer(object().layer());
        o.transform().setLocalPosition(p.pose.position);
        o.transform().setLocalRotation(p.pose.rotation);
        o.transform().setLocalScale(p.pose.scale);
        parts_.emplace_back(&o.transform());
    }
}

Transform* ModelRenderer::part(std::string_view path) const {
    if (!model_) return nullptr;
    const int i = model_->desc.findPart(path);
    // No parts until the object goes live.
    if (i < 0 || static_cast<std::size_t>(i) >= parts_.size()) return nullptr;
    return parts_[static_cast<std::size_t>(i)].get();
}

void ModelRenderer::collect(RenderQueue& queue) {
    if (!model_) return;
    const ModelAsset& m = *model_;
    GpuResources* gpu = queue.gpu();
    const GpuModelParts* g = gpu ? &gpu->model(model_.asset) : nullptr;
    const int layer = object().layer();
    for (std::size_t i = 0; i < parts_.size() && i < m.desc.parts.size(); ++i) {
        const ModelPart& p = m.desc.parts[i];
        if (p.shape == PartShape::None) continue;
        Transform* t = parts_[i].get();
        if (!t || !t->object().activeInHierarchy()) continue;
        RenderItem item;
        item.world = t->localToWorld() * m.meshScale[i];
        item.bounds = &m.partBounds[i];
        item.layer = layer;
        item.castsShadow = castsShadow && p.castsShadow && !p.transparent;
        if (g) {
            item.mesh = g->meshes[i];
            item.material = g->materials[i];
        }
        queue.add(item);
    }
    if (castsBlobShadow && blobShadowOpacity > 0) {
        const Vec3 scale = transform().lossyScale();
        const float across = blobShadowSize > 0 ? blobShadowSize
                                                : 2.0f * m.footprintRadius * std::max(std::abs(scale.x), std::abs(scale.z));
        RenderItem blob;
        blob.world = glm::scale(glm::translate(glm::mat4(1), transform().position() + Vec3(0, kBlobLift, 0)),
                                glm::vec3(across, 1, across));
        blob.bounds = &blobBounds();
        blob.layer = layer;
        blob.castsShadow = false;
        if (gpu) {
            MaterialKey k;
            k.colour = glm::vec4(kBlobColour, std::clamp(blobShadowOpacity, 0.0f, 1.0f));
            k.texture = &gpu->softDisc();
            k.lit = false;
            k.transparent = true;
            k.receivesShadows = false;
            blob.mesh = gpu->unitPlane();
            blob.material = blobMaterial_.get(*gpu, k);
        }
        queue.add(blob);
    }
}

}  // namespace cr
