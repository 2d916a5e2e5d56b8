#pragma once
// The chase camera of a vehicle track. After all frame work it places its camera in one of three
// views of the current vehicle: the chase view (behind and above, following heading and pitch with
// smoothing, rolling with the device's tilt, widening with speed, pulled in where scenery on its
// mask blocks the line of sight), a switch view (one of the vehicle's fixed viewpoints) or the far
// view (a fixed point above a node further along the track, zooming in as the car gets farther).
// `CameraSwitch` cycles the views; once the race is finished the camera is held on view 4.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

#include <vector>

namespace cr {
class TypeRegistry;
class VehicleControl;
}  // namespace cr

namespace vehicles {

class VehicleCamera final : public cr::Behaviour {
public:
    /// Smoothing time of the chase view's yaw and pitch (seconds).
    float smooth = 0.3f;
    /// Chase distance, pivot height above the target and pitch added to the target's (degrees);
    /// the set-up replaces them with the vehicle's own.
    float distance = 5;
    float height = 1;
    float angle = 20;
    /// Layers whose colliders pull the chase camera in (bits; 0, the default, none).
    int lineOfSightMask = 0;
    /// The followed vehicle's root object.
    cr::Ref<cr::SceneObject> target;

    // Working state (private in the scene's eyes; fields for tests and probes).
    bool farCameraView = false;
    cr::Vec3 farCameraPosition{0};
    /// Smoothing rates in degrees per second: x pitch, y yaw.
    cr::Vec3 velocity{0};
    float Xsmooth = 0;
    float farDistance = 0;
    float zAngleAmount = 0;
    float currentDistance = 0;
    /// −1 chase view; 0..n−1 switch view of that index; n or more the far view (n: the current
    /// vehicle's switch viewpoints).
    int Switch = -1;

    /// The live chase camera of the scene.
    static cr::Ref<VehicleCamera> manage;

    /// The switch viewpoints: the very list of the vehicle's camera-view record.
    const std::vector<cr::Ref<cr::SceneObject>>& cameraSwitchView() const;
    void useSwitchViewsOf(cr::VehicleControl& vehicle);

    void onCreate() override;
    void onStart() override;
    void onLateFrame() override;
    /// Next view: chase, switch 0 … switch n − 1, far, chase.
    void CameraSwitch();
    /// Advances the roll from the device's tilt and returns it (degrees).
    float AccelerationAngle();
    /// Length of the line of sight from `from` along `direction`: the hit distance against the
    /// mask, or currentDistance when nothing is in the way.
    float AdjustLineOfSight(const cr::Vec3& from, const cr::Vec3& direction);

    /// The chase view's field of view at a speed (degrees).
    static float chaseFieldOfView(float speed);
    /// The far view's field of view at a distance from the target (degrees).
    static float farFieldOfView(float farDistance);

    static void describe(cr::TypeRegistry& registry);

private:
    int switchCount() const;
    void relocateFarView();
    /// A random point within 5 of `node` across and `minHeight`..`maxHeight` above it.
    cr::Vec3 pointAbove(const cr::SceneObject& node, float minHeight, float maxHeight);
    void setLensFlare(float strength);
    void setFieldOfView(float degrees);

    cr::Ref<cr::VehicleControl> switchViewOwner_;
};

}  // namespace vehicles
