#pragma once
// A camera in the scene: it draws the world as seen from its object's position and rotation
// (looking along the object's forward, +Z) into its viewport, while it is enabled on an active
// object. Cameras draw in increasing depth, so a larger depth draws on top (a minimap over the
// race view). Game code reads and writes the fields directly; they apply from the next frame.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

#include <cstdint>
#include <optional>

namespace cr {

class TypeRegistry;

class World;

class Camera : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Vertical field of view, degrees (perspective cameras).
    float fieldOfView = 60.0f;
    /// Clip distances, world units.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// Draw order: larger depths draw later, on top.
    float depth = 0.0f;
    /// Part of the frame drawn into, 0..1 of the frame from its lower-left corner.
    ViewportRect viewport;
    /// What is behind everything: the sky, a solid colour, the view below (depth cleared), or
    /// nothing cleared at all.
    ClearMode clearMode = ClearMode::Sky;
    /// RGBA for ClearMode::SolidColour.
    Colour backgroundColour{0.19f, 0.30f, 0.47f, 1.0f};
    /// Layers drawn: bit (1 << layer); -1 (every bit) draws all.
    int cullingMask = -1;
    /// Parallel projection; `orthographicSize` is half the view height, world units.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    /// Sun shadows in this view.
    bool shadows = true;

    /// This camera as the renderer sees it, from the object's world pose now.
    CameraDesc describe() const;
    /// Where a world point lands in the last frame drawn: pixels from the top-left corner of the
    /// frame (y down) and the distance in front of the camera (world units); nothing when it is
    /// behind the camera.
    std::optional<Vec3> worldToScreenPoint(const Vec3& point) const;

protected:
    void onLiveStateChanged() override;

private:
    friend class RenderSystem;
    std::uint64_t joinedTo_ = 0;
};

/// The first enabled camera on an active object tagged "MainCamera", or nullptr.
Camera* mainCamera(World& world);

}  // namespace cr
