#pragma once
// The inside of PhysicsWorld: the Bullet world and our records of bodies, colliders and
// controllers. Internal to the back end.
//
// How colliders map onto Bullet objects:
// - a static collider, a trigger (static or on a body) and a controller each own one
//   btCollisionObject, placed at the collider's pose and shape centre;
// - the solid colliders of a body are the shape of its btRigidBody: the one shape itself when the
//   body has a single solid collider with no offset, otherwise a compound of them;
// - every Bullet object and every leaf shape points back at its record (user pointer) and carries
//   one of our tags (user index), so filters and queries can tell our objects apart.
#include "engine/physics/backend/bullet_convert.h"
#include "engine/physics/backend/layers.h"
#include "engine/physics/backend/shapes.h"
#include "engine/physics/backend/trigger_diff.h"
#include "engine/physics/backend/types.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace cr::phys {

class CharacterController;
struct BodyRec;
struct ControllerRec;
struct VehicleRec;
struct WorldImpl;

inline constexpr int kTagCollider = 0x43520001;
inline constexpr int kTagBody = 0x43520002;

/// Friction of every body and collider. Bullet multiplies the two sides of a contact, so each side
/// gets the square root of 0.6, dry earth on hide: a resting body holds on slopes up to 31 degrees
/// (with Bullet's own default of 0.5 a side, pairs met at 0.25 and slid down anything over 14).
inline constexpr float kSideFriction = 0.7745967f;

enum class ColliderKind { Static, Attached, Controller };

struct ColliderRec {
    WorldImpl* world = nullptr;
    ColliderId id;
    ColliderKind kind = ColliderKind::Static;
    /// Its description; a mesh's is kept empty (its triangles are in `built`).
    Shape shape;
    BuiltShape built;
    BodyRec* body = nullptr;
    ControllerRec* controller = nullptr;
    /// Static: world pose of the collider frame. Attached: offset in the body's frame.
    /// Controller: its origin (identity rotation).
    Pose pose;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    std::uint64_t userData = 0;
    /// Own Bullet object: static colliders, triggers, controllers.
    std::unique_ptr<btCollisionObject> object;
    /// In the Bullet world right now (own object added, or part of the body's shape).
    bool plugged = false;
    /// Colliders this one ignores.
    std::vector<ColliderId> ignoring;

    bool moving() const { return kind != ColliderKind::Static; }
    /// Lets the leaf shape lead back to this record.
    void tagShape() {
        built.shape->setUserPointer(this);
        built.shape->setUserIndex(kTagCollider);
    }
    /// From the collider's frame to its shape's centred frame.
    btTransform centreLocal() const {
        return btTransform(btQuaternion::getIdentity(), toBt(shapeCentre(shape)));
    }
};

struct BodyRec {
    WorldImpl* world = nullptr;
    BodyId id;
    std::unique_ptr<btRigidBody> rb;
    /// Only for more than one solid collider, or one with an offset.
    std::unique_ptr<btCompoundShape> compound;
    /// Solid colliders that are plugged, in compound child order.
    std::vector<ColliderRec*> solids;
    /// Every collider attached, plugged or not.
    std::vector<ColliderRec*> colliders;
    /// The rigid body's shape is solids[0]'s own shape, not the compound.
    bool singleLeaf = false;
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    std::uint32_t freeze = 0;
    bool continuous = false;
    /// Pose at the end of the last step, where trigger sweeps start.
    btTransform sweepFrom;
    /// Raycast vehicles on this body; they go with it.
    std::vector<VehicleRec*> vehicles;
    /// Its velocity or pose changed since its bounds were refreshed after the last step, so the
    /// motion the next step sweeps did too (WorldImpl::staleBounds).
    bool boundsStale = false;
    /// What a step of WorldImpl::dragDt keeps of the linear and angular velocity (Bullet's damping).
    float keepLinear = 1.0f;
    float keepAngular = 1.0f;
};

/// A touching solid pair (lower id first) with the deepest point and normal last seen.
struct ContactPair {
    ColliderId a;
    ColliderId b;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// Signed distance of the deepest point (world units; negative in penetration).
    float distance = 0.0f;
};

/// A raycast vehicle on a body (world_vehicles.cpp).
struct VehicleRec {
    VehicleId id;
    BodyRec* body = nullptr;
    VehicleDesc desc;
    VehicleControls controls;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    int driven = 0;
    int braked = 0;
    /// Every control is zero: a sleeping body is left asleep.
    bool idle = true;
    /// Step length the brake impulses were converted for (seconds).
    float appliedDt = -1.0f;
};

struct ControllerRec {
    ControllerId id;
    std::unique_ptr<CharacterController> controller;
    ColliderRec* collider = nullptr;
    btTransform sweepFrom;
};

/// Fixed-size records behind generation-checked ids: the low 32 bits index a slot, the high 32
/// bits count its reuses, so an id of a removed record never finds the slot's next tenant.
template <class T>
class Slots {
public:
    std::uint64_t add(std::unique_ptr<T> item) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(items_.size());
            items_.emplace_back();
            generations_.push_back(0);
        }
        ++generations_[index];
        items_[index] = std::move(item);
        return (std::uint64_t(generations_[index]) << 32) | index;
    }
    T* get(std::uint64_t id) const {
        const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        const auto gen = static_cast<std::uint32_t>(id >> 32);
        if (gen == 0 || index >= items_.size() || generations_[index] != gen) return nullptr;
        return items_[index].get();
    }
    std::unique_ptr<T> take(std::uint64_t id) {
        if (!get(id)) return nullptr;
        const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        free_.push_back(index);
        return std::move(items_[index]);
    }
    template <class F>
    void forEach(F&& f) const {
        for (const auto& item : items_) {
            if (item) f(*item);
        }
    }

private:
    std::vector<std::unique_ptr<T>> items_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_;
};

/// Bullet's world with its bounds refresh at the start of each step handed to WorldImpl, which keeps
/// bounds current as things move instead of refreshing every object (or every awake one) each step.
/// With the force switch on (setForceUpdateAllAabbs) it refreshes as Bullet does, everything.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(WorldImpl& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}
    void updateAabbs() override;
    /// Dynamic and kinematic bodies, in the order Bullet steps them.
    const btAlignedObjectArray<btRigidBody*>& movingBodies() const { return m_nonStaticRigidBodies; }

private:
    WorldImpl& owner_;
};

/// Broadphase filter: only pairs that can make solid contact reach the narrow phase. Triggers
/// never pair here; their overlaps are found by queries after each step.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Up to this many moving objects, a static trigger searches them, sorted along x, instead of the
/// broadphase tree (WorldImpl::updateTriggers): a search among a few dozen costs some tens of
/// instructions against some thousands for a tree query among many standing colliders. Past it,
/// movers bunched along x (a pile) could make the search cost more than the tree.
inline constexpr std::size_t kDirectTriggerMovers = 128;

struct WorldImpl {
    LayerTable layers;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;
    PairFilter filter;
    /// Per body of DynamicsWorld::movingBodies(): dynamic and awake before the step.
    std::vector<char> awakeBefore;
    std::uint64_t boundsRefreshed = 0;
    /// Bodies whose bounds the start of the next step refreshes (BodyRec::boundsStale).
    std::vector<BodyId> staleBounds;
    /// Step length the bounds after the last step were swept for, and that of the step running.
    float boundsDt = 0.0f;
    float stepDt = 0.0f;
    /// The shape of every body without a solid collider.
    btCompoundShape emptyShape{false};
    /// Where big static meshes keep their collision trees.
    MeshTreeCache meshTrees;

    Slots<BodyRec> bodies;
    Slots<ColliderRec> colliders;
    Slots<ControllerRec> controllers;
    Slots<VehicleRec> vehicles;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignores;

    /// Plugged (so enabled) triggers, so a step need not look through every collider for them.
    std::vector<ColliderRec*> triggers;
    /// Bodies made but not yet in the Bullet world: they join with their first solid collider or
    /// at the next step, so a body and its collider enter Bullet as one object.
    std::vector<BodyRec*> pendingBodies;
    /// Bodies with at least one plugged trigger, whose trigger objects follow them.
    std::vector<BodyRec*> bodiesWithTriggers;
    /// Pairs touching at the end of the last step, sorted.
    std::vector<TriggerPair> touching;
    /// Exits from removals and disabling, delivered with the next step.
    std::vector<TriggerEvent> pendingExits;
    std::vector<TriggerEvent> events;
    /// Solid pairs touching at the end of the last step, sorted, with their last point and normal.
    std::vector<ContactPair> contacts;
    std::vector<ContactEvent> pendingContactExits;
    std::vector<ContactEvent> contactEvents;
    /// Step length the drag factors were converted for (seconds).
    float dragDt = 0.0f;

    WorldImpl();
    ~WorldImpl();

    BodyRec* body(BodyId id) const { return bodies.get(id.value); }
    ColliderRec* collider(ColliderId id) const { return colliders.get(id.value); }

    // Collider plumbing (world_colliders.cpp).
    void plug(ColliderRec& c);
    void unplug(ColliderRec& c);
    void rebuildBody(BodyRec& b);
    void refreshBodyTriggers(BodyRec& b);
    void destroyCollider(ColliderRec& c);
    btTransform colliderWorld(const ColliderRec& c) const;
    void syncAttachedTriggers(BodyRec& b);
    void wakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void wakeAround(const btCollisionObject& o);
    // Bounds. Bullet refreshes the broadphase bounds of every object at the start of each step;
    // here they are kept current as things move, once a step for what moves and never for what
    // stands:
    //   - what is placed by hand (a body, a collider, a controller) is refreshed when placed;
    //   - after each step, the dynamic bodies it could have moved (awake before it or after it) are
    //     refreshed over their pose now and the pose the next step predicts for them (their
    //     velocity, damped, over the step): the bounds Bullet's own refresh at the start of the
    //     next step would give them, so the trigger tests and the queries between two steps see
    //     where bodies are, and the next step sweeps their motion as Bullet does;
    //   - at the start of a step only bodies whose velocity or pose changed since (markStale), or
    //     every awake one after a change of step length, are refreshed again.
    // Static colliders and standing kinematic objects are refreshed only when placed.
    /// Notes which bodies may move in the coming step (awakeBefore).
    void noteAwake();
    void refreshAfterStep(float dt);
    /// Called by the step where Bullet would refresh every object.
    void refreshBeforeStep();
    /// The body's velocity or pose changed between two steps.
    void markStale(BodyRec& b);

    // Bodies (world_bodies.cpp).
    void applyBodyMassAndFlags(BodyRec& b);
    void applyDrag(BodyRec& b, float dt);
    void readdBody(BodyRec& b);

    // Triggers (world_triggers.cpp).
    /// Ends the trigger and contact pairs of `c` with exits at the next step.
    void endPairsOf(const ColliderRec& c);
    void updateTriggers();
    /// Fills `movers` (sorted by the low x of their leaf bounds), `unsortedMovers` and
    /// `widestMover` with every object in the Bullet world that can move: bodies, triggers on
    /// bodies, controllers.
    void gatherMovers();
    struct MoverLeaf {
        btScalar minX;
        btCollisionObject* object;
        btDbvtProxy* proxy;
    };
    /// Filled by updateTriggers each step (kept for their storage).
    std::vector<MoverLeaf> movers;
    std::vector<MoverLeaf> unsortedMovers;
    /// The widest leaf of `movers` along x (world units).
    btScalar widestMover = 0.0f;

    // Vehicles (world_vehicles.cpp).
    void destroyVehicle(VehicleRec& v);
    /// Converts every vehicle's controls for a step of `dt` seconds.
    void prepareVehicles(float dt);

    // Contacts (world_contacts.cpp).
    void endContactsOf(const ColliderRec& c);
    void updateContacts();
};

}  // namespace cr::phys
