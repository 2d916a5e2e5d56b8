#include "engine/render/model_renderer.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/frustum.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace cr {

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
    std::uint64_t poses = transform().poseVersion();
    for (const Ref<Transform>& t : parts_)
        if (const Transform* part = t.get()) poses += part->poseVersion();
    const bool moving = movedLately(poses);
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
        item.moving = moving;
        if (g) {
            item.mesh = g->meshes[i];
            item.farMesh = g->farMeshes[i];
            item.material = g->materials[i];
        }
        queue.add(item);
    }
    // Where the shadow map is kept for what stands still, a moving model's shape is in no map: its
    // blob, stretched away from the sun, stands in for the shadow. Only a model with a blob: a
    // floating one (a spinning coin) has no ground under its origin to lay one on.
    const bool standIn = castsBlobShadow && queue.keptShadows() && castsShadow && moving;
    if (castsBlobShadow && blobShadowOpacity > 0) {
        const Vec3 scale = transform().lossyScale();
        const float across = blobShadowSize > 0 ? blobShadowSize
                                                : 2.0f * m.footprintRadius * std::max(std::abs(scale.x), std::abs(scale.z));
        RenderItem blob = blobShadowItem(world(), object(), queue, transform().position(), across,
                                         m.height * std::abs(scale.y), blobShadowLift, blobShadowOpacity, standIn,
                                         blobMaterial_);
        blob.layer = layer;
        queue.add(blob);
    }
}

namespace {

// The smallest sphere around two spheres (centre, radius; world units).
void growSphere(glm::vec3& c, float& r, const glm::vec3& c2, float r2) {
    const float d = glm::length(c2 - c);
    if (d + r2 <= r) return;
    if (d + r <= r2) {
        c = c2;
        r = r2;
        return;
    }
    const float nr = 0.5f * (d + r + r2);
    c += (c2 - c) * ((nr - r) / d);
    r = nr;
}

}  // namespace

bool ModelRenderer::enclosingSphere(bool forShadows, glm::vec3& centre, float& radius) {
    if (!model_) return false;
    const ModelAsset& m = *model_;
    if (forShadows && castsShadow) return false;
    // The part handles are looked up once per change of the hierarchy (a destroyed part changes
    // it), not once per part every frame.
    if (partsEpoch_ != Transform::hierarchyEpoch() || partPtrs_.size() != parts_.size()) {
        partsEpoch_ = Transform::hierarchyEpoch();
        partPtrs_.clear();
        for (const Ref<Transform>& t : parts_) partPtrs_.push_back(t.get());
    }
    // Pose versions only grow, so their sum changes whenever any of them does.
    std::uint64_t poses = transform().poseVersion();
    for (const Transform* t : partPtrs_) {
        if (!t) return false;
        poses += t->poseVersion();
    }
    // Tuning changed since (a blob shadow switched on or resized) counts as a move.
    const float blob = castsBlobShadow && blobShadowOpacity > 0 ? std::max(blobShadowSize, 0.0f) + 1.0f : 0.0f;
    if (blob != sphereBlob_ || model_.get() != sphereModel_) {
        sphereBlob_ = blob;
        sphereModel_ = model_.get();
        spherePoses_ = 0;
    }
    if (poses != spherePoses_) {
        // Moving (an animal's legs, a spinning coin): its parts are culled one by one.
        spherePoses_ = poses;
        sphereReady_ = false;
        return false;
    }
    if (!sphereReady_) {
        bool any = false;
        for (std::size_t i = 0; i < parts_.size() && i < m.desc.parts.size(); ++i) {
            if (m.desc.parts[i].shape == PartShape::None) continue;
            glm::vec3 c;
            float r;
            transformSphere(partPtrs_[i]->localToWorld() * m.meshScale[i], m.partBounds[i].centre, m.partBounds[i].radius, c, r);
            if (!any) sphereCentre_ = c, sphereRadius_ = r, any = true;
            else growSphere(sphereCentre_, sphereRadius_, c, r);
        }
        if (castsBlobShadow && blobShadowOpacity > 0) {
            // The blob lies on the ground under the origin; at most as wide as the model is tall.
            const Vec3 scale = transform().lossyScale();
            const float across = blobShadowSize > 0 ? blobShadowSize
                                                    : 2.0f * m.footprintRadius * std::max(std::abs(scale.x), std::abs(scale.z));
            const glm::vec3 c = transform().position() + Vec3(0, std::max(blobShadowLift, 0.0f), 0);
            if (!any) sphereCentre_ = c, sphereRadius_ = across, any = true;
            else growSphere(sphereCentre_, sphereRadius_, c, across);
        }
        if (!any) return false;
        sphereReady_ = true;
    }
    centre = sphereCentre_;
    radius = sphereRadius_;
    return true;
}

void ModelRenderer::describe(TypeRegistry& registry) {
    registry.component<ModelRenderer>("ModelRenderer")
        .base<RendererComponent>()
        .property("model", &ModelRenderer::model, &ModelRenderer::setModel)
        .field("castsShadow", &ModelRenderer::castsShadow)
        .field("castsBlobShadow", &ModelRenderer::castsBlobShadow)
        .field("blobShadowLift", &ModelRenderer::blobShadowLift)
        .field("blobShadowSize", &ModelRenderer::blobShadowSize)
        .field("blobShadowOpacity", &ModelRenderer::blobShadowOpacity);
}

}  // namespace cr
