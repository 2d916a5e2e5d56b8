/*
 * Each late frame picks a camera placement by comparing Switch with the current vehicle's
 * viewpoint count, so one Switch value can mean different views for different vehicles. The chase
 * view eases its angles first and derives its position from the new rotation. A switch view takes
 * a viewpoint's position at once and eases only the rotation. The far view sits at
 * farCameraPosition, which onStart picks from the path. Smoothing state stays in fields between
 * frames.
 */
#include "vehicles/vehicle_camera.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/smoothing.h"
#include "engine/physics/physics.h"
#include "engine/render/camera_component.h"
#include "engine/render/lens_flare_component.h"
#include "kits/vehicle/vehicle_control.h"
#include "kits/vehicle/vehicle_race_ui.h"
#include "vehicles/ai_control.h"
#include "vehicles/ai_node.h"
#include "vehicles/ai_vehicle.h"

#include <algorithm>
#include <cmath>

namespace vehicles {

using cr::Vec3;

cr::Ref<VehicleCamera> VehicleCamera::manage;

void VehicleCamera::describe(cr::TypeRegistry& registry) {
    // Tests put the live instance back to none before each test; the game never does.
    cr::Statics::add("VehicleCamera.manage", [] { VehicleCamera::manage = {}; });
    registry.component<VehicleCamera>("VehicleCamera")
        .field("smooth", &VehicleCamera::smooth)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("angle", &VehicleCamera::angle)
        .field("lineOfSightMask", &VehicleCamera::lineOfSightMask)
        .field("target", &VehicleCamera::target)
        .privateField("farCameraView", &VehicleCamera::farCameraView)
        .privateField("farCameraPosition", &VehicleCamera::farCameraPosition)
        .privateField("velocity", &VehicleCamera::velocity)
        .privateField("Xsmooth", &VehicleCamera::Xsmooth)
        .privateField("farDistance", &VehicleCamera::farDistance)
        .privateField("zAngleAmount", &VehicleCamera::zAngleAmount)
        .privateField("currentDistance", &VehicleCamera::currentDistance)
        .privateField("Switch", &VehicleCamera::Switch)
        .op("CameraSwitch", &VehicleCamera::CameraSwitch);
}

const std::vector<cr::Ref<cr::SceneObject>>& VehicleCamera::cameraSwitchView() const {
    // A static empty list lets the function return a reference even when no owner is set.
    static const std::vector<cr::Ref<cr::SceneObject>> none;
    const cr::VehicleControl* v = switchViewOwner_.get();
    return v ? v->cameraView.switchView : none;
}

void VehicleCamera::useSwitchViewsOf(cr::VehicleControl& vehicle) { switchViewOwner_ = cr::Ref<cr::VehicleControl>(&vehicle); }

int VehicleCamera::switchCount() const {
    const cr::VehicleControl* v = AIControl::CurrentVehicle.get();
    return v ? static_cast<int>(v->cameraView.switchView.size()) : 0;
}

// Speed 0 gives 60 degrees, 150 gives 75, and 300 or more stays at 90.
float VehicleCamera::chaseFieldOfView(float speed) { return std::clamp(speed / 10 + 60, 60.0f, 90.0f); }

// At distance 20 the view is 40 degrees wide; from 80 on it stays at 10.
float VehicleCamera::farFieldOfView(float d) { return std::clamp(50 - d / 2, 10.0f, 120.0f); }

void VehicleCamera::onCreate() {
    manage = cr::Ref<VehicleCamera>(this);
    farCameraPosition = transform().position();
}

namespace {

// Six nodes on from `node` along the path, or null where the path ends sooner.
cr::SceneObject* sixOn(cr::SceneObject* node) {
    // The null test comes before each step, so a null start or a short path ends the loop instead
    // of being dereferenced.
    for (int i = 0; i < 6 && node; ++i) node = node->require<AINode>().nextNode.get();
    return node;
}

}  // namespace

cr::Vec3 VehicleCamera::pointAbove(const cr::SceneObject& node, float minHeight, float maxHeight) {
    // Drawn x, then y, then z, so a seed gives the same viewpoint.
    cr::Random& r = world().random();
    const float x = r.range(-5.0f, 5.0f);
    const float y = r.range(minHeight, maxHeight);
    const float z = r.range(-5.0f, 5.0f);
    return node.transform().position() + Vec3(x, y, z);
}

void VehicleCamera::onStart() {
    farCameraView = true;
    cr::SceneObject* node = sixOn(AIControl::manage->firstAINode.get());
    // The path needs at least six links after its first node, or start-up stops here.
    if (!node) throw cr::MissingReference("the node six after firstAINode");
    farCameraPosition = pointAbove(*node, 5, 10);
}

void VehicleCamera::relocateFarView() {
    const cr::VehicleControl* v = AIControl::CurrentVehicle.get();
    const AIVehicle* driver = v ? v->object().getComponent<AIVehicle>() : nullptr;
    cr::SceneObject* node = sixOn(driver ? driver->nextNode.get() : nullptr);
    // A missing vehicle, driver or node, or a path ending too soon, leaves the old viewpoint in
    // place.
    if (!node) return;
    farCameraPosition = pointAbove(*node, 10, 15);
    farCameraView = true;
}

void VehicleCamera::CameraSwitch() {
    ++Switch;
    // With two viewpoints the values run -1, 0, 1, 2, -1. With none they alternate between -1 and
    // 0, where 0 is already the far view.
    if (Switch > switchCount()) Switch = -1;
}

float VehicleCamera::AccelerationAngle() {
    // The limit applies before the step, so the result can pass 45 slightly: from -45 towards -70
    // with a 0.02 s frame, the step is -1 and -46 is returned.
    zAngleAmount = std::clamp(zAngleAmount, -45.0f, 45.0f);
    const float goal = world().input().tilt().x * -70.0f;
    // Capping the fraction at 1 stops a long frame from overshooting the goal.
    zAngleAmount += (goal - zAngleAmount) * std::clamp(2 * deltaTime(), 0.0f, 1.0f);
    return zAngleAmount;
}

float VehicleCamera::AdjustLineOfSight(const Vec3& from, const Vec3& direction) {
    // currentDistance must be set before the call, as it is both the ray's length and the
    // unblocked result.
    if (lineOfSightMask == 0) return currentDistance;
    cr::RaycastHit hit;
    if (cr::Physics::raycast(world(), from, direction, currentDistance, hit, static_cast<std::uint32_t>(lineOfSightMask)))
        return hit.distance;
    return currentDistance;
}

void VehicleCamera::setLensFlare(float strength) {
    if (auto* flare = world().findComponent<cr::LensFlare>()) flare->strength = strength;
}

void VehicleCamera::setFieldOfView(float degrees) {
    if (auto* cam = object().getComponent<cr::Camera>()) cam->fieldOfView = degrees;
}

void VehicleCamera::onLateFrame() {
    cr::VehicleRaceUI* race = cr::VehicleRaceUI::instance();
    // Set again each frame, so CameraSwitch cannot leave this view after the finish. With up to
    // four switch viewpoints, 4 means the far view.
    if (race && race->raceFinished) Switch = 4;
    // The target is needed in every view, so it must be set before the first late frame.
    cr::SceneObject& tgt = *target;
    cr::Transform& self = transform();
    const float dt = deltaTime();
    farDistance = glm::length(farCameraPosition - tgt.transform().position());
    const int n = switchCount();

    if (Switch == -1) {
        setLensFlare(0.3f);
        const cr::VehicleControl* v = AIControl::CurrentVehicle.get();
        setFieldOfView(chaseFieldOfView(v ? v->speed() : 0.0f));
        currentDistance = distance;
        const Vec3 mine = self.eulerAngles();
        const Vec3 theirs = tgt.transform().eulerAngles();
        const float yaw = cr::smoothDampAngle(mine.y, theirs.y, velocity.y, smooth,
                                              std::numeric_limits<float>::infinity(), dt);
        const float pitch = cr::smoothDampAngle(mine.x, theirs.x + angle, velocity.x, smooth,
                                                std::numeric_limits<float>::infinity(), dt);
        const float roll = AccelerationAngle();
        self.setRotation(cr::eulerToQuat({pitch, yaw, roll}));
        // Follows the yaw rate gradually, so the sideways swing below builds up and fades instead
        // of jumping.
        Xsmooth += (velocity.y - Xsmooth) * std::clamp(10 * dt, 0.0f, 1.0f);
        // Uses the rotation just set, so the order matters. A smoothed yaw rate of 90 degrees per
        // second gives 0.3 sideways for each 1 back.
        const Vec3 d = self.rotation() * Vec3(Xsmooth / 300, 0, -1);
        const Vec3 pivot = tgt.transform().position() + Vec3(0, height, 0);
        const float l = AdjustLineOfSight(pivot, d);
        self.setPosition(pivot + d * l);
    } else if (Switch >= 0 && Switch < n) {
        setLensFlare(0.3f);
        setFieldOfView(60);
        // The index was checked against the current vehicle's list, but the view comes from the
        // vehicle given to useSwitchViewsOf. They need to be the same vehicle, as at() throws on
        // an index past the end.
        cr::SceneObject& view = *cameraSwitchView().at(static_cast<std::size_t>(Switch));
        self.setPosition(view.transform().position());
        self.setRotation(cr::nlerpRotation(self.rotation(), view.transform().rotation(), 5 * dt));
    } else if (Switch >= n) {
        // Moving the far viewpoint on along the track once the car is far from it: the first-run
        // step has chosen the viewpoint and nothing clears the flag, so this stays dormant and the
        // viewpoint stays where the scene began.
        if (farDistance > 120 && !farCameraView) relocateFarView();
        // The other views set 0.3 every frame, so the flare returns on leaving this one.
        setLensFlare(0);
        setFieldOfView(farFieldOfView(farDistance));
        const cr::Quat look = cr::lookRotation(tgt.transform().position() - self.position(), cr::kUp);
        self.setPosition(farCameraPosition);
        self.setRotation(cr::slerpRotation(self.rotation(), look, 15 * dt));
    }
}

}  // namespace vehicles
