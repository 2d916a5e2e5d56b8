/*
 * Turns the camera's view into one orthographic light matrix for the sun's shadow map. The near
 * part of the view frustum is first wrapped in a sphere, then a box along the sun is built around
 * it and shifted to fit the texel grid. A sphere is equally wide from every side, so the box keeps
 * its width whichever way the sun points.
 */
#include "engine/render/shadow_fit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace cr {

ShadowSphere shadowedViewSphere(const CameraDesc& camera, float aspect, float shadowDistance) {
    CameraDesc slice = camera;
    // A shadow distance short of the near plane is raised to near + 0.1, since a slice of no depth
    // has no invertible projection.
    slice.farClip = std::min(camera.farClip, std::max(shadowDistance, camera.nearClip + 0.1f));
    glm::mat4 worldFromClip = glm::inverse(projectionMatrix(slice, aspect) * viewMatrix(slice));
    glm::vec3 corners[8];
    glm::vec3 centre(0);
    int n = 0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2) {
                glm::vec4 p = worldFromClip * glm::vec4(x, y, z, 1);
                corners[n] = glm::vec3(p) / p.w;
                centre += corners[n++];
            }
    centre /= 8.0f;
    float radius = 0;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // A radius that only changes in whole steps keeps the texel size steady while the view turns.
    radius = std::ceil(radius * 4.0f) / 4.0f;
    return {centre, std::max(radius, 1.0f)};
}

ShadowFit fitSunShadowAround(const ShadowSphere& sphere, const glm::vec3& sunDirection, int mapSize,
                             float casterReach) {
    const glm::vec3 centre = sphere.centre;
    const float radius = std::max(sphere.radius, 1.0f);
    glm::vec3 dir = glm::length(sunDirection) > 0 ? glm::normalize(sunDirection) : glm::vec3(0, -1, 0);
    // An up vector parallel to the view direction leaves lookAt without a sideways axis, so a
    // nearly vertical sun uses z.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    float back = radius + casterReach;
    glm::mat4 view = glm::lookAtLH(centre - dir * back, centre, up);
    // With radius 10 and reach 40 the eye sits 50 behind the centre and depth runs from 0 to 60,
    // ending at the sphere's far side.
    glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
    glm::mat4 clip = proj * view;

    // Snap to whole texels: move the box so the world origin falls on a texel corner.
    mapSize = std::max(mapSize, 1);
    glm::vec4 origin = clip * glm::vec4(0, 0, 0, 1);
    float half = mapSize * 0.5f;
    glm::vec2 texel(origin.x * half, origin.y * half);
    // Clip space spans 2 units, so `half` is texels per clip unit: at mapSize 1024 an origin.x of
    // 0.3 is texel 153.6 and shifts by 0.4 / 512.
    glm::vec2 offset = (glm::round(texel) - texel) / half;
    glm::mat4 snap = glm::translate(glm::mat4(1), glm::vec3(offset, 0));

    ShadowFit fit;
    fit.clipFromWorld = snap * clip;
    fit.texelSize = 2.0f * radius / mapSize;
    return fit;
}

ShadowFit fitSunShadow(const CameraDesc& camera, float aspect, const glm::vec3& sunDirection,
                       float shadowDistance, int mapSize, float casterReach) {
    return fitSunShadowAround(shadowedViewSphere(camera, aspect, shadowDistance), sunDirection, mapSize, casterReach);
}

}  // namespace cr
