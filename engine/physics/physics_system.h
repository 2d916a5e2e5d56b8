#pragma once
// The world's physics: keeps the physics world in step with the scene's bodies and colliders and
// runs it in the frame's physics steps (step 4 of the frame).
//
// One system serves one world: `world.addSystem(&physics)`, best before a scene loads (components
// that went live earlier join at the first step or query). Each step:
//   1. Bodies and colliders whose transform was moved by hand since the system last wrote it are
//      placed there, as a move (triggers on the way report) or, for a marked warp, a re-parented
//      object or a jump longer than teleportDistance(), as a teleport. Kinematic bodies follow
//      their transforms this way; movePosition / moveRotation calls are applied. Only what
//      changed is looked at: every object in the physics world has a watch on its transform
//      (TransformWatch), which queues it when its pose, parent or layer changes; the system's own
//      write-back of a body's pose keeps it off the queue.
//   2. Wheeled vehicles take their inputs of now; the physics world advances by the step.
//   3. Dynamic bodies write their poses back into their transforms; wheel models follow their
//      wheels.
//   4. Trigger entries and exits are handed to the running behaviours of both objects (and of a
//      body's object when the collider sits on a child of it), through World::dispatchTrigger.
//   5. Contact entries and exits of solid colliders go the same way, through
//      World::dispatchContact, once per touch (the rule in backend/physics_world.h).
// Events are buffered through the whole step and handed out after it; each receiver is told only
// while both colliders still exist. A collider that leaves the world ends its trigger and contact
// pairs at once, as the exits in collider.h.
// Queries (Physics::raycast and the rest) place hand-moved things first too, so a ray sees a
// transform where it was just put.
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/backend/physics_world.h"
#include "engine/physics/placement.h"
#include "engine/physics/trigger_pairs.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cr {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;
class WheeledVehicle;
class World;

/// What the physics system keeps of one object in the physics world: the watch on its transform,
/// and its body and colliders there.
struct PhysicsMirror : TransformWatch {
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    /// Let go while on the queue: freed when the queue is drained.
    bool dead = false;
    std::size_t slot = 0;
};

class PhysicsSystem final : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The physics system added to `world`, or null.
    static PhysicsSystem* of(const World& world);

    void physicsStep(World& world, float dt) override;

    /// World units/second², (0, -9.81, 0) by default.
    void setGravity(const Vec3& g) { backend_.setGravity(g); }
    Vec3 gravity() const { return backend_.gravity(); }
    /// A hand move longer than this between two steps is a teleport (world units).
    float teleportDistance() const { return teleportDistance_; }
    void setTeleportDistance(float d) { teleportDistance_ = d; }

    /// Brings the physics world up to date with the scene now: components of `world` that went
    /// live before the system was added join, and everything moved by hand is placed.
    void syncTransforms(World& world);
    /// Marks every body and character controller on `obj` and below: their next placement from
    /// the transform is a teleport.
    void markTeleport(SceneObject& obj);

    /// Stops (or restores) contacts and trigger reports between two colliders for as long as both
    /// exist, also while either is out of the world for a time.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoring(const Collider& a, const Collider& b) const;

    /// Outlines of every collider in the world (world units, RGBA colour by kind).
    std::vector<phys::DebugLine> debugLines() const { return backend_.debugLines(); }

    /// Bodies and colliders in the physics world now.
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    /// Trigger pairs that touch now.
    std::size_t touchingPairs() const { return pairs_.size(); }
    /// Solid contact pairs that touch now.
    std::size_t touchingContacts() const { return contacts_.size(); }
    /// Colliders placed again after their transform moved, so far (standing scenery never is).
    std::uint64_t collidersSynced() const { return collidersSynced_; }

    /// The physics world itself (queries, tests).
    phys::PhysicsWorld& backend() { return backend_; }
    const phys::PhysicsWorld& backend() const { return backend_; }
    /// The collider behind a physics world user value (hits, events), or null.
    static Collider* colliderOf(std::uint64_t userData);

    /// Every system alive now (a new layer table reaches them all).
    static const std::vector<PhysicsSystem*>& all();

private:
    friend class Rigidbody;
    friend class Collider;
    friend class CharacterController;
    friend class WheeledVehicle;

    void bind(World& world);
    void adopt(World& world);

    void joinBody(Rigidbody& rb);
    /// `notify`: exits are handed out and colliders left behind join again elsewhere; off only
    /// while the world is being torn down.
    void leaveBody(Rigidbody& rb, bool notify);
    void joinCollider(Collider& c);
    void joinController(CharacterController& cc);
    void leaveCollider(Collider& c, bool notify);
    /// Takes the collider out of the physics world and returns the trigger pairs it ended.
    std::vector<TriggerPairs::Pair> detachCollider(Collider& c, bool removeFromBackend);
    void rehome(Collider& c);
    void reshape(Collider& c);
    void retrigger(Collider& c);
    void reapplyIgnores(Collider& c);

    /// The mirror of the object under `t`, made and set as its watch when there is none yet.
    PhysicsMirror& mirrorOf(Transform& t);
    /// Takes `rb` / `c` off its mirror; a mirror left with nothing lets go of its transform.
    void unmirror(Rigidbody& rb);
    void unmirror(Collider& c);
    void releaseIfEmpty(PhysicsMirror& m);
    void freeMirror(PhysicsMirror& m);
    /// Writes the body's pose into its transform; the body's own object and its colliders' objects
    /// are not queued for it (it is no hand move).
    void writePose(Rigidbody& rb, const phys::Pose& pose);

    void syncBody(Rigidbody& rb);
    /// `reparented`: the collider's object or one above it changed parent since the last sync, so
    /// it may belong to another body now.
    void syncCollider(Collider& c, std::vector<Collider*>& rehomeList, bool reparented);

    void syncController(CharacterController& cc);
    void writeBack();
    void handleEvents(const std::vector<phys::TriggerEvent>& events);
    void handleContacts(const std::vector<phys::ContactEvent>& events);
    void deliver(const TriggerPairs::Pair& pair, bool entry);

    /// The body a collider belongs to by the hierarchy: the nearest Rigidbody on its object or
    /// above that is in the world or wants to be.
    static Rigidbody* findBody(const Collider& c);

    phys::PhysicsWorld backend_;
    World* world_ = nullptr;
    bool adopted_ = false;
    float teleportDistance_ = kDefaultTeleportDistance;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<std::unique_ptr<PhysicsMirror>> mirrors_;
    // Where the mirrors' watches queue themselves, and the list being drained.
    std::vector<TransformWatch*> changed_;
    std::vector<TransformWatch*> draining_;
    std::vector<PhysicsMirror*> hushed_;
    std::uint64_t collidersSynced_ = 0;
    TriggerPairs pairs_;
    TriggerPairs contacts_;
    std::vector<WheeledVehicle*> vehicles_;
    struct Ignore {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    std::vector<Ignore> ignores_;
};

}  // namespace cr
