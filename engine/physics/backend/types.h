#pragma once
// Plain values that cross the physics back end's interface: ids, poses, shapes, hits and events.
// The world is left-handed, Y up, +Z forward; positions and rotations pass through unchanged, so a
// pose read back is exactly the pose the scene uses. Distances are world units, times seconds,
// masses kilograms, angles degrees.
#include "engine/physics/backend/layer_mask.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <variant>
#include <vector>

namespace cr::phys {

/// Handle of a rigid body. Ids are never reused within a world; a default id is "none".
struct BodyId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const BodyId&) const = default;
};

/// Handle of a collider (a character controller is a collider too).
struct ColliderId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ColliderId&) const = default;
    auto operator<=>(const ColliderId&) const = default;
};

/// Handle of a character controller.
struct ControllerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ControllerId&) const = default;
};

/// Handle of a wheeled vehicle.
struct VehicleId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const VehicleId&) const = default;
};

/// World position (world units) and rotation (unit quaternion).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// How a hand-placed pose is taken by the next step.
enum class Placement {
    /// Direct placement: the body got there by moving. Trigger sweeps run from the pose of the
    /// last step, a kinematic body carries the velocity of the move into its contacts, and a
    /// dynamic body stops at static walls on the way instead of being pushed over or through them.
    Move,
    /// A jump: nothing in between is swept and a kinematic body gets no velocity from it.
    Teleport,
};

/// The four ways of adding a force to a body.
enum class ForceMode {
    Force,           ///< newtons, acts over the next step: dv = F / m * dt
    Acceleration,    ///< world units/s², acts over the next step, mass ignored: dv = a * dt
    Impulse,         ///< newton-seconds, at once: dv = I / m
    VelocityChange,  ///< world units/s, at once, mass ignored: dv = v
};

/// Axes and rotations a body may not use (combine the bits).
enum Freeze : std::uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

struct BodyDesc {
    /// Starting pose of the body's origin, which is also its centre of mass.
    Pose pose;
    /// Kilograms (values below 1e-6 are raised to it).
    float mass = 1.0f;
    /// Kinematic bodies are moved by hand only; they push dynamic bodies but nothing pushes them.
    bool kinematic = false;
    bool useGravity = true;
    /// 1/s: each step the velocity is multiplied by 1 / (1 + drag * dt).
    float drag = 0.0f;
    /// 1/s: the same for the angular velocity.
    float angularDrag = 0.05f;
    /// Freeze bits.
    std::uint32_t freeze = FreezeNone;
    /// Continuous collision against solid colliders, for fast small bodies.
    bool continuous = false;
};

enum class Axis { X, Y, Z };

/// Box: full edge lengths (world units) and the centre in the collider's own frame.
struct BoxShape {
    glm::vec3 size{1.0f};
    glm::vec3 centre{0.0f};
};

/// Sphere: radius (world units) and centre in the collider's own frame.
struct SphereShape {
    float radius = 0.5f;
    glm::vec3 centre{0.0f};
};

/// Capsule: radius and full height including both caps (world units; raised to 2 × radius),
/// lengthwise along `axis`, with its centre in the collider's own frame.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    Axis axis = Axis::Y;
    glm::vec3 centre{0.0f};
};

/// Triangle mesh for static colliders only: vertices (world units, collider frame) and three
/// indices per triangle.
struct MeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderDesc {
    Shape shape;
    /// The body it belongs to; none makes a static collider.
    BodyId body;
    /// Static collider: its world pose. On a body: its offset from the body's origin in the body's
    /// frame (a collider on a child object of the body).
    Pose pose;
    /// 0..31.
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    /// The caller's own handle, given back in hits and events.
    std::uint64_t userData = 0;
};

struct ControllerDesc {
    /// The controller's origin (world units). The capsule stays upright whatever the object's
    /// rotation.
    glm::vec3 position{0.0f};
    /// World units.
    float radius = 0.5f;
    /// Full height including the caps (world units; raised to 2 × radius).
    float height = 2.0f;
    /// Capsule centre relative to the origin, in world axes (world units).
    glm::vec3 centre{0.0f};
    /// Highest step climbed without a jump (world units).
    float stepOffset = 0.3f;
    /// Steepest walkable slope (degrees from horizontal).
    float slopeLimit = 45.0f;
    /// Gap kept between the capsule and what it touches (world units).
    float skinWidth = 0.02f;
    /// Moves shorter than this (world units) are skipped.
    float minMoveDistance = 0.001f;
    int layer = 0;
    std::uint64_t userData = 0;
};

/// What a character controller's last move touched (combine the bits).
enum CollisionFlags : std::uint32_t {
    CollidedNone = 0,
    CollidedSides = 1u << 0,
    CollidedAbove = 1u << 1,
    CollidedBelow = 1u << 2,
};

struct RayHit {
    /// World position of the hit.
    glm::vec3 point{0.0f};
    /// Unit surface normal at the hit, facing the ray.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// World units from the ray's origin.
    float distance = 0.0f;
    ColliderId collider;
    /// The body the collider belongs to; none for static colliders and controllers.
    BodyId body;
    std::uint64_t userData = 0;
};

struct OverlapHit {
    ColliderId collider;
    BodyId body;
    std::uint64_t userData = 0;
};

/// Filter of ray casts. Leaves out layer 2 "Ignore Raycast" and triggers unless asked.
struct RayQuery {
    std::uint32_t layerMask = kDefaultRayMask;
    bool hitTriggers = false;
};

/// Filter of overlap queries. All layers, no triggers unless asked.
struct OverlapQuery {
    std::uint32_t layerMask = kAllLayers;
    bool hitTriggers = false;
};

/// A trigger pair began or ended touching. `a` is the trigger; when both are triggers, `a` is the
/// lower id. Events about a removed collider carry the user data it had.
struct TriggerEvent {
    enum class Kind { Entry, Exit };
    Kind kind = Kind::Entry;
    ColliderId a;
    ColliderId b;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    bool operator==(const TriggerEvent&) const = default;
};

/// Two solid colliders began or ended touching. `a` is the lower id. `point` is the world point of
/// the deepest contact (midway between the two surfaces, world units) and `normal` the unit world
/// normal there, pointing out of `b` toward `a`. An exit carries the last point and normal seen.
/// Events about a removed collider carry the user data it had.
struct ContactEvent {
    enum class Kind { Entry, Exit };
    Kind kind = Kind::Entry;
    ColliderId a;
    ColliderId b;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// One wheel of a raycast vehicle: a ray cast down the body's -Y from its attachment point finds
/// the ground; a spring and damper along it hold the body up, and the tyre's grip along and across
/// its rolling direction drives, brakes and steers it.
struct WheelDesc {
    /// Top of the suspension in the body's frame (world units): the ray starts here.
    glm::vec3 position{0.0f};
    /// World units.
    float radius = 0.4f;
    /// Spring length at rest, from `position` to the wheel's centre (world units).
    float suspensionRestLength = 0.3f;
    /// How far the spring may compress from rest (world units).
    float suspensionTravel = 0.25f;
    /// Spring rate per kilogram of body: newtons per world unit of compression per kilogram (1/s²).
    float suspensionStiffness = 40.0f;
    /// Damping per kilogram while the spring compresses and while it extends (1/s).
    float dampingCompression = 4.0f;
    float dampingRelaxation = 3.0f;
    /// Largest spring force (newtons).
    float maxSuspensionForce = 100000.0f;
    /// Tyre grip: the tyre holds up to this times its load before it slides (no unit).
    float friction = 1.5f;
    /// Share of the sideways grip that rolls the body about its length: 0 keeps it flat in turns,
    /// 1 is fully physical (no unit).
    float rollInfluence = 0.1f;
    /// Turned by the steering.
    bool steered = false;
    /// Turned by the engine.
    bool driven = false;
    /// Braked by the brake (every wheel takes the rolling resistance).
    bool braked = true;
};

struct VehicleDesc {
    std::vector<WheelDesc> wheels;
    /// Layers the wheels stand on.
    std::uint32_t groundMask = kAllLayers;
    /// Force that slows each wheel rolling freely (newtons).
    float rollingResistance = 30.0f;
};

/// What the vehicle is told each step. Forces are shared out over the wheels that take them.
struct VehicleControls {
    /// Total drive force over the driven wheels (newtons; negative drives backwards).
    float engineForce = 0.0f;
    /// Total brake force over the braked wheels (newtons, 0 or more).
    float brakeForce = 0.0f;
    /// Steering angle of the steered wheels (degrees; positive turns right, toward +X).
    float steerAngle = 0.0f;
};

/// A wheel as the last step left it.
struct WheelState {
    /// World pose of the wheel's centre, turned by steering and rolling (world units).
    Pose pose;
    bool onGround = false;
    /// Where its ray met the ground (world units); meaningful while on the ground.
    glm::vec3 contactPoint{0.0f};
    /// Spring length now (world units).
    float suspensionLength = 0.0f;
    /// 1 while the tyre grips, toward 0 as it slides.
    float grip = 1.0f;
};

/// One line for a debug renderer: world-space ends and an RGBA colour (0..1 channels).
struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
};

}  // namespace cr::phys
