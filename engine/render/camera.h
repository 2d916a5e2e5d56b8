#pragma once
// Cameras as plain values: where they stand, where they look, and what part of the frame they fill.
// Left-handed world, Y up, +Z forward, +X right; a camera with identity rotation looks along +Z.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>

namespace cr {

enum class ClearMode {
    Sky,          ///< sky gradient behind everything
    SolidColour,  ///< CameraDesc::clearColour
    DepthOnly,    ///< keep the colour below (a minimap over the main view), clear depth
    Nothing,      ///< keep colour and depth
};

/// Part of the frame a camera draws into, in 0..1 of the frame; (x, y) is the lower-left corner.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

struct CameraDesc {
    /// World position (world units).
    glm::vec3 position{0};
    /// World rotation; identity looks along +Z with +Y up.
    glm::quat rotation = glm::identity<glm::quat>();
    /// Vertical field of view (degrees) of a perspective camera.
    float fieldOfView = 60.0f;
    /// Clip distances (world units).
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Cameras draw in increasing depth: a larger depth draws later, on top.
    float depth = 0.0f;
    ViewportRect viewport;
    ClearMode clear = ClearMode::Sky;
    /// RGBA 0..1, for ClearMode::SolidColour.
    glm::vec4 clearColour{0.19f, 0.30f, 0.47f, 1.0f};
    /// Parallel projection (a top-down minimap); `orthographicSize` is half the view height
    /// (world units).
    bool orthographic = false;
    float orthographicSize = 5.0f;
    /// Draw items whose layer bit (1 << layer) is set here.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Sun shadows in this view (a minimap is cheaper without).
    bool shadows = true;
};

/// World-to-view matrix: the inverse of the camera's translation and rotation.
glm::mat4 viewMatrix(const CameraDesc& camera);
/// View-to-clip matrix (left-handed, depth -1..1) for a viewport of `aspect` = width / height.
glm::mat4 projectionMatrix(const CameraDesc& camera, float aspect);
/// Pixel rectangle (x, y from the bottom-left, width, height) of the camera's viewport in a frame
/// of `frameWidth` x `frameHeight` pixels; never smaller than 1 x 1.
glm::ivec4 viewportPixels(const ViewportRect& viewport, int frameWidth, int frameHeight);
/// Width / height of the camera's viewport in that frame.
float viewportAspect(const ViewportRect& viewport, int frameWidth, int frameHeight);
/// Camera forward (+Z turned by the rotation).
glm::vec3 cameraForward(const CameraDesc& camera);

/// Where a world point lands on screen: x, y in pixels from the frame's top-left corner (y down),
/// z the distance in front of the camera (world units). Nothing when it is behind the camera.
std::optional<glm::vec3> worldToScreen(const CameraDesc& camera, int frameWidth, int frameHeight,
                                       const glm::vec3& world);

}  // namespace cr
