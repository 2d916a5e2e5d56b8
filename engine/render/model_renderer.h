#pragma once
// Draws a model file (docs/model-files.md) as a tree of part objects. When its object goes live
// (or its model is set while live) it makes one child scene object per part, named after the part
// and nested as the part paths are ("body/leg_fl" is the child leg_fl of the child body), each with
// the part's rest pose as its local pose. Every part then draws with its own transform's world
// matrix, so anything that moves those objects (an animation clip targeting "body/leg_fl", a
// behaviour turning the head) moves the drawn part. A deactivated part object hides its subtree.
#include "engine/assets/assets.h"
#include "engine/core/ref.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/model_asset.h"
#include "engine/render/renderer_component.h"

#include <string_view>
#include <vector>

namespace cr {

class TypeRegistry;

class Transform;

class ModelRenderer : public RendererComponent {
public:
    static void describe(TypeRegistry& registry);

    /// The parts cast sun shadows (each part's own castsShadow still counts).
    bool castsShadow = true;
    /// A soft dark disc on the ground under the object: at the object's origin (a model stands on
    /// its origin), as wide as the model's footprint unless `blobShadowSize` says otherwise.
    bool castsBlobShadow = false;
    /// Diameter of the blob shadow, world units; 0 takes it from the model's footprint.
    float blobShadowSize = 0.0f;
    /// 0..1.
    float blobShadowOpacity = 0.45f;
    /// World units the blob floats above the object's origin: more where the ground the model
    /// stands on is drawn above the ground it walks on (a path laid over the land).
    float blobShadowLift = 0.02f;

    AssetRef<ModelAsset> model() const { return model_; }
    /// Sets the model; on a live object the old part objects go at once and the new ones are made.
    void setModel(const AssetRef<ModelAsset>& model);

    /// The part objects' transforms in model order (none where a part object was destroyed since).
    const std::vector<Ref<Transform>>& parts() const { return parts_; }
    /// The part object at a part path ("body/head"), or nullptr.
    Transform* part(std::string_view path) const;

protected:
    void collect(RenderQueue& queue) override;
    bool enclosingSphere(bool forShadows, glm::vec3& centre, float& radius) override;
    void onLiveStateChanged() override;

private:
    void buildParts();
    void removeParts();

    AssetRef<ModelAsset> model_;
    std::vector<Ref<Transform>> parts_;
    bool built_ = false;
    MaterialSlot blobMaterial_;
    // The enclosing sphere of a model standing still (scenery): worked out once its parts have
    // kept their poses for a frame, kept until one of them moves.
    std::vector<Transform*> partPtrs_;  // parts_ resolved, valid while the hierarchy epoch holds
    std::uint64_t partsEpoch_ = ~std::uint64_t(0);
    std::uint64_t spherePoses_ = 0;  // sum of the root's and parts' pose versions it was made for
    bool sphereReady_ = false;
    float sphereBlob_ = 0.0f;                 // the blob shadow it was made for (0: none)
    const ModelAsset* sphereModel_ = nullptr;  // the model it was made for
    glm::vec3 sphereCentre_{0.0f};
    float sphereRadius_ = 0.0f;
};

}  // namespace cr
