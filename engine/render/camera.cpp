/*
 * Turns a camera description into matrices and pixel positions, keeping no state. View space is
 * left-handed with z forward, and clip depth runs from -1 to 1. worldToScreen chains the other
 * functions, taking the aspect from the rounded viewport.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace cr {

glm::mat4 viewMatrix(const CameraDesc& c) {
    glm::mat4 world = glm::translate(glm::mat4(1), c.position) * glm::mat4_cast(c.rotation);
    return glm::inverse(world);
}

glm::mat4 projectionMatrix(const CameraDesc& c, float aspect) {
    aspect = aspect > 0 ? aspect : 1.0f;
    float nearClip = std::max(c.nearClip, 1e-4f);
    // Far stays beyond near, as equal planes would divide by zero in the projection.
    float farClip = std::max(c.farClip, nearClip + 1e-3f);
    if (c.orthographic) {
        // Half the height: size 5 at aspect 2 shows 20 by 10 units.
        float h = c.orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    float fov = std::clamp(c.fieldOfView, 1.0f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
}

glm::ivec4 viewportPixels(const ViewportRect& v, int fw, int fh) {
    // Edges are rounded, not widths, so neighbours meet without a gap: halves of 101 pixels split
    // at 51, giving 51 and 50.
    int x = static_cast<int>(std::lround(std::clamp(v.x, 0.0f, 1.0f) * fw));
    int y = static_cast<int>(std::lround(std::clamp(v.y, 0.0f, 1.0f) * fh));
    int x1 = static_cast<int>(std::lround(std::clamp(v.x + v.width, 0.0f, 1.0f) * fw));
    int y1 = static_cast<int>(std::lround(std::clamp(v.y + v.height, 0.0f, 1.0f) * fh));
    return {x, y, std::max(x1 - x, 1), std::max(y1 - y, 1)};
}

float viewportAspect(const ViewportRect& v, int fw, int fh) {
    glm::ivec4 p = viewportPixels(v, fw, fh);
    return static_cast<float>(p.z) / static_cast<float>(p.w);
}

glm::vec3 cameraForward(const CameraDesc& c) { return c.rotation * glm::vec3(0, 0, 1); }

std::optional<glm::vec3> worldToScreen(const CameraDesc& c, int fw, int fh, const glm::vec3& world) {
    glm::vec4 viewPos = viewMatrix(c) * glm::vec4(world, 1);
    // Points level with or behind the camera have no image; the division by w below would mirror
    // them in perspective.
    if (viewPos.z <= 0) return std::nullopt;
    glm::ivec4 vp = viewportPixels(c.viewport, fw, fh);
    glm::vec4 clip = projectionMatrix(c, static_cast<float>(vp.z) / vp.w) * viewPos;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    float px = vp.x + (ndc.x * 0.5f + 0.5f) * vp.z;
    float pyUp = vp.y + (ndc.y * 0.5f + 0.5f) * vp.w;
    // Viewport y counts up from the bottom, the result down from the top.
    return glm::vec3(px, static_cast<float>(fh) - pyUp, viewPos.z);
}

}  // namespace cr
