#include "engine/render/camera_component.h"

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
    d.cullingMask = static_cast<std::uint32_t>(cullingMask);
    d.shadows = shadows;
    return d;
}

std::optional<Vec3> Camera::worldToScreenPoint(const Vec3& point) const {
    glm::ivec2 size(1280, 720);
    if (auto* rs = world().system<RenderSystem>()) size = rs->frameSize();
    return worldToScreen(describe(), size.x, size.y, point);
}

void Camera::onLiveStateChanged() {
    if (alive() && object().isLive()) joinRenderSystem(*this, joinedTo_);
}

Camera* mainCamera(World& world) {
    for (SceneObject* o : world.findAllWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

}  // namespace cr
