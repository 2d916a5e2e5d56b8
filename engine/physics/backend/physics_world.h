#pragma once
// The physics world: rigid bodies, colliders, triggers, queries and character controllers on
// Bullet, addressed by plain ids and poses. It knows nothing of scene objects; the component layer
// keeps its own handle in each collider's user data and writes body poses back after each step.
//
// Trigger rule: a pair of colliders reports entry and exit when at least one of the two is a
// trigger and at least one of the two moves (belongs to a dynamic or kinematic body, or is a
// character controller), their layers collide and the pair is not ignored. Two colliders of the
// same body never report. Fast movers are swept, so a body crossing a thin trigger within one step
// still reports one entry and one exit.
//
// Contact rule: a pair of solid colliders that Bullet lets touch (at least one on a dynamic body,
// layers collide, not ignored, not of one body) reports an entry the step its surfaces first meet
// (closer than kContactTouchDistance) and an exit the step Bullet drops the last contact point
// between them (apart by more than its breaking threshold, 0.02 world units), so a body resting or
// sliding on another reports one entry, not one per step.
//
// Calls with an unknown or removed id do nothing and read back defaults.
#include "engine/physics/backend/layers.h"
#include "engine/physics/backend/mesh_tree_cache.h"
#include "engine/physics/backend/types.h"

#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;

namespace cr::phys {

class CharacterController;
struct WorldImpl;

/// Surfaces closer than this (world units) touch: a contact pair's entry waits for it, so a pair
/// Bullet only sees coming (its points reach 0.02 ahead) does not report yet.
inline constexpr float kContactTouchDistance = 0.005f;

class PhysicsWorld {
public:
    explicit PhysicsWorld(const LayerTable& layers = LayerTable::defaults());
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- World ----
    /// Replaces the layer table; every collider is filtered by the new matrix from now on.
    void setLayers(const LayerTable& layers);
    const LayerTable& layers() const;
    /// Where the collision trees of big static meshes are kept (empty folder: nowhere), for the
    /// colliders made from now on.
    void setMeshTreeCache(const MeshTreeCacheSettings& settings);
    const MeshTreeCacheSettings& meshTreeCache() const;
    /// Trees read, stored and refused since the world was made.
    const MeshTreeCacheCounts& meshTreeCacheCounts() const;
    /// World units/s², (0, -9.81, 0) by default.
    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const;

    /// Advances the simulation by `dt` seconds (the game uses 0.02) and returns the trigger events
    /// of this step: exits caused by removals since the last step first, then this step's exits,
    /// entries, and entry-exit pairs of triggers crossed within the step. A `dt` of 0 or less
    /// simulates nothing and returns an empty list (removal exits wait for the next real step).
    const std::vector<TriggerEvent>& step(float dt);
    /// The events returned by the last step.
    const std::vector<TriggerEvent>& triggerEvents() const;
    /// Contact entries and exits of the last step: exits caused by removals and disabling since
    /// the step before first, then the step's own exits and entries, each in pair order.
    const std::vector<ContactEvent>& contactEvents() const;
    /// Solid pairs that touch now.
    std::size_t touchingContacts() const;
    /// Bounds refreshed by steps so far: once a step for each body the step could move, never for
    /// standing scenery or standing kinematic objects (what is placed by hand is refreshed when
    /// placed, and not counted).
    std::uint64_t boundsRefreshed() const;
    /// Bullet's own world underneath (benchmarks step it raw to measure the floor; with its
    /// force-update switch on, it refreshes every object's bounds each step as Bullet does).
    btDiscreteDynamicsWorld& bulletWorld();

    // ---- Bodies ----
    BodyId createBody(const BodyDesc& desc);
    /// Removes the body and every collider attached to it (trigger exits follow at the next step).
    void removeBody(BodyId id);
    bool hasBody(BodyId id) const;

    Pose bodyPose(BodyId id) const;
    /// Places the body. A move of a dynamic body stops at the first static wall on the way and
    /// slides along it (hand_moves.h); a teleport, and a kinematic body, go exactly to `pose`.
    void setBodyPose(BodyId id, const Pose& pose, Placement placement = Placement::Move);

    /// World units/s.
    glm::vec3 velocity(BodyId id) const;
    void setVelocity(BodyId id, const glm::vec3& velocity);
    /// Degrees/s about each world axis.
    glm::vec3 angularVelocity(BodyId id) const;
    void setAngularVelocity(BodyId id, const glm::vec3& degreesPerSecond);

    /// See ForceMode for units. Ignored by kinematic bodies; wakes a sleeping body.
    void addForce(BodyId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);

    /// Kilograms.
    float mass(BodyId id) const;
    void setMass(BodyId id, float mass);
    bool isKinematic(BodyId id) const;
    /// Switching to kinematic stops the body; switching back lets physics move it again.
    void setKinematic(BodyId id, bool kinematic);
    bool usesGravity(BodyId id) const;
    void setUseGravity(BodyId id, bool useGravity);
    /// 1/s; see BodyDesc.
    void setDrag(BodyId id, float drag, float angularDrag);
    std::uint32_t freeze(BodyId id) const;
    /// Freeze bits; frozen parts of the velocity are cleared at once.
    void setFreeze(BodyId id, std::uint32_t freezeBits);

    bool isSleeping(BodyId id) const;
    /// Stops the body and lets it sleep until something touches or moves it.
    void sleep(BodyId id);
    void wakeUp(BodyId id);

    // ---- Colliders ----
    /// None (and an error in the log) for an unusable description: a mesh on a body, a bad mesh,
    /// or an unknown body.
    ColliderId createCollider(const ColliderDesc& desc);
    /// Removes the collider; trigger pairs it was in end with exits at the next step.
    void removeCollider(ColliderId id);
    bool hasCollider(ColliderId id) const;

    /// The body the collider belongs to (none for static colliders and controllers).
    BodyId bodyOf(ColliderId id) const;
    std::uint64_t userData(ColliderId id) const;
    /// World pose of the collider's frame (before its shape's centre offset).
    Pose colliderPose(ColliderId id) const;
    /// Static: moves it in the world (touching bodies wake). On a body: sets its offset.
    void setColliderPose(ColliderId id, const Pose& pose);
    /// Replaces the shape (a mesh only for static colliders).
    void setColliderShape(ColliderId id, const Shape& shape);

    bool colliderEnabled(ColliderId id) const;
    /// A disabled collider takes no part in anything; disabling ends its trigger pairs with exits.
    void setColliderEnabled(ColliderId id, bool enabled);
    int colliderLayer(ColliderId id) const;
    void setColliderLayer(ColliderId id, int layer);
    bool isTrigger(ColliderId id) const;
    void setTrigger(ColliderId id, bool trigger);

    /// Stops (or restores) contacts and trigger reports between two colliders. The ignore lasts
    /// until it is lifted or either collider is removed. False when either id is unknown.
    bool ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool isIgnoring(ColliderId a, ColliderId b) const;

    // ---- Queries ----
    /// Nearest hit along the ray from `origin` toward `direction` (any length) within
    /// `maxDistance` world units. A ray starting inside a collider does not hit that collider.
    std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, const RayQuery& query = {}) const;
    /// Every collider hit along the ray, one hit per collider, nearest first.
    std::vector<RayHit> rayCastAll(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, const RayQuery& query = {}) const;
    /// Nearest collider a sphere of `radius` meets when swept from `origin` toward `direction`
    /// (any length) for up to `maxDistance` world units. `distance` is how far the sphere's centre
    /// travelled before touching, `point` where it touched. A collider the sphere already touches
    /// at the start is not hit unless the sphere moves further into it.
    std::optional<RayHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     float maxDistance, const RayQuery& query = {}) const;
    /// Every collider touching the sphere (centre and radius in world units), in id order.
    std::vector<OverlapHit> overlapSphere(const glm::vec3& centre, float radius,
                                          const OverlapQuery& query = {}) const;

    // ---- Wheeled vehicles ----
    /// A raycast vehicle on a dynamic body (none, and an error in the log, for an unknown or
    /// kinematic body, or no wheels). The vehicle goes when the body does. While the body sleeps
    /// and its controls are all zero the vehicle is skipped; any control wakes it.
    VehicleId createVehicle(BodyId body, const VehicleDesc& desc);
    void removeVehicle(VehicleId id);
    bool hasVehicle(VehicleId id) const;
    /// Taken by every step from now on.
    void setVehicleControls(VehicleId id, const VehicleControls& controls);
    VehicleControls vehicleControls(VehicleId id) const;
    /// Speed along the body's forward (+Z) axis (world units/s; negative backwards).
    float vehicleForwardSpeed(VehicleId id) const;
    std::size_t wheelCount(VehicleId id) const;
    WheelState wheelState(VehicleId id, std::size_t wheel) const;
    /// Springs back at rest, wheels unturned and still: for a vehicle just put somewhere by hand.
    void resetVehicle(VehicleId id);

    // ---- Character controllers ----
    ControllerId createController(const ControllerDesc& desc);
    /// Removes the controller and its collider (trigger exits follow at the next step).
    void removeController(ControllerId id);
    /// Null for an unknown id. The pointer stays valid until the controller is removed.
    CharacterController* controller(ControllerId id);
    const CharacterController* controller(ControllerId id) const;

    // ---- Debug drawing ----
    /// Outline segments of every enabled collider, coloured by kind (see debug_lines.h).
    std::vector<DebugLine> debugLines() const;

private:
    std::unique_ptr<WorldImpl> impl_;
};

}  // namespace cr::phys
