/*
 * Turns a camera component's fields and its object's pose into the plain description the renderer
 * works from, and finds or registers such cameras. The description is built anew on each call, so
 * it holds the values of that moment and nothing ties it to the component afterwards. Projecting a
 * point goes through the same description, combined with the render system's frame size.
 */
#include "engine/render/camera_component.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace cr {

CameraDesc Camera::describe() const {
    CameraDesc d;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClip;
    d.farClip = farClip;
    d.depth = depth;
    d.viewport = viewport;
    d.clear = clearMode;
    d.clearColour = backgroundColour.vec();
    d.orthographic = orthographic;
    d.orthographicSize = orthographicSize;
    // The signed -1 becomes 0xFFFFFFFF, so the default mask has each of the 32 layer bits set.
    d.cullingMask = static_cast<std::uint32_t>(cullingMask);
    d.shadows = shadows;
    return d;
}

std::optional<Vec3> Camera::worldToScreenPoint(const Vec3& point) const {
    // This size stands in when the world has no render system, so a point can still be projected.
    glm::ivec2 size(1280, 720);
    if (auto* rs = world().system<RenderSystem>()) size = rs->frameSize();
    return worldToScreen(describe(), size.x, size.y, point);
}

void Camera::onLiveStateChanged() {
    if (alive() && object().isLive()) joinRenderSystem(*this, joinedTo_);
}

Camera* mainCamera(World& world) {
    // Disabled cameras are passed over, so an object whose first camera is off can still supply
    // its second. Between several tagged objects, the order of the search decides.
    for (SceneObject* o : world.findAllWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

void Camera::describe(TypeRegistry& registry) {
    // The viewport is the back end's record; the camera is what reads it from files.
    registry.record<ViewportRect>("ViewportRect")
        .field("x", &ViewportRect::x)
        .field("y", &ViewportRect::y)
        .field("width", &ViewportRect::width)
        .field("height", &ViewportRect::height);
    registry.enumeration<ClearMode>("CameraClear", {{"Sky", ClearMode::Sky},
                                                    {"SolidColour", ClearMode::SolidColour},
                                                    {"DepthOnly", ClearMode::DepthOnly},
                                                    {"Nothing", ClearMode::Nothing}});
    registry.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("viewport", &Camera::viewport)
        .field("clearMode", &Camera::clearMode)
        .field("backgroundColour", &Camera::backgroundColour)
        .field("cullingMask", &Camera::cullingMask)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("shadows", &Camera::shadows);
}

}  // namespace cr
