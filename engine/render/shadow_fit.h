#pragma once
// Where the sun's shadow map looks: an orthographic box along the sun that holds the part of the
// camera's view nearer than the shadow distance, plus room toward the sun for casters outside the
// view. The box is sized by a sphere and moved in whole texels, so shadows neither swim nor
// shimmer as the camera turns and moves.
#include "engine/render/camera.h"

#include <glm/glm.hpp>

namespace cr {

struct ShadowFit {
    /// World to the shadow map's clip space (depth -1..1).
    glm::mat4 clipFromWorld{1.0f};
    /// World units covered by one shadow-map texel.
    float texelSize = 0;
};

/// A sphere (world units) around the part of the camera's view nearer than `shadowDistance`. The
/// radius grows and shrinks in quarter units, so the texel size holds while the view turns.
struct ShadowSphere {
    glm::vec3 centre{0.0f};
    float radius = 1.0f;
};
ShadowSphere shadowedViewSphere(const CameraDesc& camera, float aspect, float shadowDistance);

/// The box around `sphere`: `sunDirection` is the direction the light travels; `casterReach`
/// (world units) the room toward the sun for casters outside the sphere; `mapSize` texels.
ShadowFit fitSunShadowAround(const ShadowSphere& sphere, const glm::vec3& sunDirection, int mapSize,
                             float casterReach = 40.0f);

/// The box around the camera's shadowed view (the two above). `sunDirection`: direction the light
/// travels. `shadowDistance`, `casterReach`: world units. `mapSize`: texels.
ShadowFit fitSunShadow(const CameraDesc& camera, float aspect, const glm::vec3& sunDirection,
                       float shadowDistance, int mapSize, float casterReach = 40.0f);

}  // namespace cr
