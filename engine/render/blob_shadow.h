#pragma once
// A soft, cool, dark disc on the ground: the blob shadow a model renderer can throw under its
// model, and the BlobShadow component for things built of other renderers (a car of meshes).
// Where the graphics quality keeps its shadow map for what stands still, a moving thing's shape
// is in no map, and its blob stands in for its sun shadow: it lies where the sun's ray through the
// thing's middle meets the ground (a ray through the physics world that passes over the thing's
// own colliders), flat on the ground's slope and stretched away from the sun as far as the
// thing's height throws a shadow.
#include "engine/render/gpu_resources.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer_component.h"

#include <glm/glm.hpp>

namespace cr {

class SceneObject;
class TypeRegistry;
class World;

/// The blob's item: a disc `across` world units wide, `lift` above `foot` (where the thing stands),
/// `opacity` 0..1. With `standIn`, the stand-in for the sun shadow of a thing `height` tall whose
/// object is `self` (see above); without, the plain disc under the foot. Its look comes from
/// `material` when the frame is drawn.
RenderItem blobShadowItem(World& world, const SceneObject& self, const RenderQueue& queue, const glm::vec3& foot,
                          float across, float height, float lift, float opacity, bool standIn, MaterialSlot& material);

class BlobShadow : public RendererComponent {
public:
    static void describe(TypeRegistry& registry);

    /// Diameter of the disc, world units.
    float size = 2.0f;
    /// How tall the thing is above its object's origin, world units: how far its shadow reaches.
    float height = 1.5f;
    /// World units the disc floats above the ground.
    float lift = 0.02f;
    /// 0..1.
    float opacity = 0.45f;
    /// Only where it stands in for the sun shadow (the shadow map is kept and the thing moves);
    /// off, always, as a contact shadow under it.
    bool standInOnly = true;

protected:
    void collect(RenderQueue& queue) override;

private:
    MaterialSlot material_;
};

}  // namespace cr
