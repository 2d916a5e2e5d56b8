#include "engine/render/blob_shadow.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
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

// The disc lying on the ground at `at` (facing `up`, its unit normal there): stretched away from
// the sun as far as a thing `height` tall throws its shadow on flat ground, `across` wide. `at` is
// the shadow's middle, or, `fromFoot`, the thing's foot, from which the shadow reaches away.
glm::mat4 sunBlob(const glm::vec3& at, const glm::vec3& up, float across, float height, const glm::vec3& sun,
                  bool fromFoot) {
    // Away from the sun, along the ground.
    glm::vec3 away = sun - up * glm::dot(sun, up);
    const float run = glm::length(away);
    const float rise = -glm::dot(sun, up);
    glm::vec3 side = std::abs(up.y) < 0.99f ? glm::normalize(glm::cross(up, glm::vec3(0, 0, 1))) : glm::vec3(1, 0, 0);
    float reach = 0;
    if (rise > 0.05f && run > 1e-3f) {
        away /= run;
        side = glm::normalize(glm::cross(up, away));
        // Capped: a low sun would stretch it across the field.
        reach = std::min(height * run / rise, 3.0f * height);
    } else {
        away = glm::normalize(glm::cross(side, up));
    }
    // The unit plane lies in x and z with y up: x across, z away from the sun.
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(side * across, 0);
    m[1] = glm::vec4(up, 0);
    m[2] = glm::vec4(away * (across + reach), 0);
    m[3] = glm::vec4(fromFoot ? at + away * (0.5f * reach) : at, 1);
    return m;
}

bool withinObject(const SceneObject* hit, const SceneObject& self) {
    for (const SceneObject* o = hit; o; o = o->parentObject())
        if (o == &self) return true;
    return false;
}

}  // namespace

RenderItem blobShadowItem(World& world, const SceneObject& self, const RenderQueue& queue, const glm::vec3& foot,
                          float across, float height, float lift, float opacity, bool standIn, MaterialSlot& material) {
    RenderItem blob;
    // Just above the ground, so the disc does not fight with it for depth.
    lift = std::max(lift, 0.0f);
    const glm::vec3 at = foot + glm::vec3(0, lift, 0);
    blob.world = glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(across, 1, across));
    if (standIn) {
        // Where the sun's ray through the thing's middle meets the ground the shadow falls:
        // beside it on a slope, away from it in mid-jump. Its own colliders are passed over.
        const glm::vec3 sun = queue.sunDirection();
        const glm::vec3 mid = foot + glm::vec3(0, 0.5f * height, 0);
        bool found = false;
        if (world.system<PhysicsSystem>()) {
            for (const RaycastHit& hit : Physics::raycastAll(world, mid, sun, 20.0f * std::max(height, 0.5f))) {
                if (withinObject(hit.object(), self)) continue;
                blob.world = sunBlob(hit.point + hit.normal * lift, hit.normal, across, height, sun, false);
                found = true;
                break;
            }
        }
        // Nothing under it within reach (or no physics): the blob reaches away from its foot.
        if (!found) blob.world = sunBlob(at, glm::vec3(0, 1, 0), across, height, sun, true);
    }
    blob.bounds = &blobBounds();
    blob.castsShadow = false;
    if (GpuResources* gpu = queue.gpu()) {
        MaterialKey k;
        k.colour = glm::vec4(kBlobColour, std::clamp(opacity, 0.0f, 1.0f));
        k.texture = &gpu->softDisc();
        k.lit = false;
        k.transparent = true;
        k.receivesShadows = false;
        blob.mesh = gpu->unitPlane();
        blob.material = material.get(*gpu, k);
    }
    return blob;
}

void BlobShadow::collect(RenderQueue& queue) {
    const bool moving = movedLately(transform().poseVersion());
    const bool standIn = queue.keptShadows() && moving;
    if ((standInOnly && !standIn) || opacity <= 0 || size <= 0) return;
    RenderItem blob = blobShadowItem(world(), object(), queue, transform().position(), size, std::max(height, 0.0f), lift,
                                     opacity, standIn, material_);
    blob.layer = object().layer();
    queue.add(blob);
}

void BlobShadow::describe(TypeRegistry& registry) {
    registry.component<BlobShadow>("BlobShadow")
        .base<RendererComponent>()
        .field("size", &BlobShadow::size)
        .field("height", &BlobShadow::height)
        .field("lift", &BlobShadow::lift)
        .field("opacity", &BlobShadow::opacity)
        .field("standInOnly", &BlobShadow::standInOnly);
}

}  // namespace cr
