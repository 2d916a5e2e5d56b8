/*
 * Keeps the bodies and colliders of one world in step with a physics backend. Components join and
 * leave the backend; a transform that changes queues its mirror, syncTransforms drains that queue
 * into the backend, and physicsStep then steps it, writes body poses back and delivers trigger and
 * contact events. Bodies, colliders and mirrors lie in unordered vectors and remember their own
 * slot, so removal swaps in the last element. Callbacks may change components, so lists and
 * backend are settled before events are delivered.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/contact.h"
#include "engine/core/world.h"
#include "engine/physics/backend/character_controller.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheeled_vehicle.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr {

namespace {

std::vector<PhysicsSystem*>& liveSystems() {
    static std::vector<PhysicsSystem*> v;
    return v;
}

// The physics world hands back one 64-bit value per collider; ours is the collider's weak handle,
// so a collider destroyed since reads back as none.
std::uint64_t packHandle(const Object& o) {
    // Generation 3 and index 5 pack to 0x0000000300000005; colliderOf takes the halves apart in
    // the same layout.
    return (static_cast<std::uint64_t>(o.handleGeneration()) << 32) | o.handleIndex();
}

// Active in fact, not by the cached flag: while a parent's deactivation works its way down, its
// children still carry the old flag.
bool reallyActive(const SceneObject& o) {
    if (!o.alive() || !o.isLive() || o.isBeingDestroyed()) return false;
    for (const SceneObject* p = &o; p; p = p->parentObject()) {
        if (!p->activeSelf()) return false;
    }
    return true;
}

bool bodyWanted(const Rigidbody& rb) { return rb.alive() && reallyActive(rb.object()); }

bool colliderWanted(const Collider& c) { return c.alive() && c.enabled() && reallyActive(c.object()); }

phys::Pose worldPose(const Transform& t) { return {t.position(), t.rotation()}; }

// The object of the body a collider belongs to, when that is not the collider's own object.
Ref<SceneObject> bodyObjectOf(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    // An empty reference means the body sits on the collider's own object. deliver skips empty
    // entries, so such an object is told once, not twice.
    return rb && &rb->object() != &c.object() ? Ref<SceneObject>(&rb->object()) : Ref<SceneObject>();
}

}  // namespace

// The table is fetched before this system enters the live list. If that is the first use and loads
// the file, publish does not reach this system, which gets the result through the constructor
// argument instead.
PhysicsSystem::PhysicsSystem() : backend_(physicsLayers()) { liveSystems().push_back(this); }

PhysicsSystem::~PhysicsSystem() {
    auto& live = liveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The components outlive the system here (it went before its world): they forget it, and the
    // physics world goes with it.
    for (Rigidbody* rb : bodies_) {
        // Components hold raw pointers and ids into this system, so each one is reset; an empty id
        // is also what marks a component as not joined.
        rb->system_ = nullptr;
        rb->id_ = {};
        rb->mirror_ = nullptr;
        rb->attached_.clear();
    }
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
        c->id_ = {};
        c->controllerId_ = {};
        c->body_ = nullptr;
        c->mirror_ = nullptr;
    }
    for (auto& m : mirrors_) {
        // Transforms point at mirrors owned by mirrors_, so the watch has to be taken off before
        // that vector is destroyed. The mirror's transform is null when the transform went first.
        if (m->transform) m->transform->setWatch(nullptr);
    }
    for (WheeledVehicle* v : vehicles_) {
        v->system_ = nullptr;
        v->joined_ = false;
        v->id_ = {};
    }
}

PhysicsSystem* PhysicsSystem::of(const World& world) { return world.system<PhysicsSystem>(); }

const std::vector<PhysicsSystem*>& PhysicsSystem::all() { return liveSystems(); }

Collider* PhysicsSystem::colliderOf(std::uint64_t userData) {
    Object* o = HandleTable::instance().lookup(static_cast<std::uint32_t>(userData & 0xffffffffu),
                                               static_cast<std::uint32_t>(userData >> 32));
    // The cast passes a null lookup through and gives null for an object of another type, so
    // callers have a single result to test.
    return dynamic_cast<Collider*>(o);
}

// --- the world it serves -----------------------------------------------------------------------

void PhysicsSystem::bind(World& world) {
    // The first world bound stays. A call with another one leaves world_ as it was, which is why
    // adopt, syncTransforms and physicsStep compare world_ afterwards.
    if (world_ && world_ != &world) {
        spdlog::error("a PhysicsSystem serves one world; add one to each world");
        return;
    }
    world_ = &world;
}

void PhysicsSystem::adopt(World& world) {
    bind(world);
    if (adopted_ || world_ != &world) return;
    // Set before the joins, because joining a body can rehome colliders and so run callbacks; a
    // nested call then returns early instead of scanning again.
    adopted_ = true;
    // Components that went live before the system was added found none; they join now, bodies
    // first so colliders find them.
    for (Rigidbody* rb : world.findComponents<Rigidbody>()) {
        if (!rb->id_ && bodyWanted(*rb)) joinBody(*rb);
    }
    for (Collider* c : world.findComponents<Collider>()) {
        if (!c->id_ && colliderWanted(*c)) joinCollider(*c);
    }
    for (WheeledVehicle* v : world.findComponents<WheeledVehicle>()) {
        if (!v->joined_) v->onLiveStateChanged();
    }
}

// --- joining and leaving -----------------------------------------------------------------------

Rigidbody* PhysicsSystem::findBody(const Collider& c) {
    // The nearest body wins, starting at the collider's own object. A body that is not taking part
    // is passed over, so the collider falls to the next one up, or to none.
    for (const SceneObject* o = &c.object(); o; o = o->parentObject()) {
        for (const auto& comp : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && bodyWanted(*rb)) return rb;
        }
    }
    return nullptr;
}

void PhysicsSystem::joinBody(Rigidbody& rb) {
    if (rb.id_) return;
    bind(rb.world());
    rb.system_ = this;
    Transform& t = rb.transform();
    phys::BodyDesc d;
    d.pose = worldPose(t);
    d.mass = rb.mass_;
    d.kinematic = rb.isKinematicNow();
    d.useGravity = rb.useGravity_;
    d.drag = rb.drag_;
    d.angularDrag = rb.angularDrag_;
    d.freeze = rb.freeze_;
    d.continuous = rb.continuous_;
    // The id has to exist before the colliders below are rehomed: joinCollider hands it to the
    // backend as their owner.
    rb.id_ = backend_.createBody(d);
    rb.kinematicInWorld_ = d.kinematic;
    rb.slot_ = bodies_.size();
    bodies_.push_back(&rb);
    PhysicsMirror& mirror = mirrorOf(t);
    mirror.body = &rb;
    rb.mirror_ = &mirror;
    // Recording the pose just given to the backend keeps the next sync from taking the starting
    // pose for a hand move.
    rb.seenVersion_ = t.poseVersion();
    rb.seenParent_ = t.parent();
    rb.teleportNext_ = false;
    rb.hasMovePosition_ = rb.hasMoveRotation_ = rb.movedByCall_ = false;

    // Colliders below that joined first (as static ones, or as parts of a body higher up) are
    // parts of this body now.
    std::vector<Collider*> moving;
    // Collected first and moved afterwards, since rehoming edits attachment lists and can run
    // callbacks. The findBody test leaves out colliders that have a nearer body of their own
    // between them and this one.
    for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
        if (c->system_ == this && c->id_ && !c->staticOnly() && !c->asController() && c->body_ != &rb &&
            findBody(*c) == &rb) {
            moving.push_back(c);
        }
    }
    for (Collider* c : moving) rehome(*c);
}

void PhysicsSystem::leaveBody(Rigidbody& rb, bool notify) {
    if (!rb.id_) return;
    // Everything leaves the physics world before any callback runs, so a callback sees it gone.
    const std::vector<Collider*> attached = rb.attached_;
    std::vector<TriggerPairs::Pair> ended;
    for (Collider* c : attached) {
        // The backend is not told about each collider here; removeBody below is the one removal
        // call. The loop runs over a copy because detachCollider erases from rb.attached_.
        auto e = detachCollider(*c, false);
        ended.insert(ended.end(), e.begin(), e.end());
    }
    backend_.removeBody(rb.id_);
    rb.id_ = {};
    rb.attached_.clear();
    unmirror(rb);
    // Swap with the last: of three bodies, removing slot 0 puts body 2 there and sets its slot_ to
    // 0. If the body is itself the last, it is assigned to itself and popped.
    if (rb.slot_ < bodies_.size() && bodies_[rb.slot_] == &rb) {
        bodies_[rb.slot_] = bodies_.back();
        bodies_[rb.slot_]->slot_ = rb.slot_;
        bodies_.pop_back();
    }
    // Without notify there are neither exit events nor rejoining; the colliders simply stay out.
    if (!notify) return;
    for (const auto& p : ended) deliver(p, false);
    // Its colliders that still take part belong to whatever holds them now (a body higher up, or
    // none).
    for (Collider* c : attached) {
        if (!c->id_ && colliderWanted(*c)) joinCollider(*c);
    }
}

void PhysicsSystem::joinCollider(Collider& c) {
    if (c.id_) return;
    bind(c.world());
    c.system_ = this;
    if (CharacterController* cc = c.asController()) {
        joinController(*cc);
        return;
    }
    Rigidbody* rb = nullptr;
    // A static-only collider gets no body even when one is above it. The warning is given once per
    // collider, so rejoining does not repeat it.
    if (c.staticOnly()) {
        if (findBody(c) && !c.warnedStatic_) {
            c.warnedStatic_ = true;
            spdlog::warn("{} on '{}' is static: a body cannot carry a triangle mesh, so it stays where its "
                         "transform puts it",
                         c.typeName(), c.object().path());
        }
    } else {
        rb = findBody(c);
        // A body that should take part but has not joined yet joins first. If it still has no id
        // after that, the collider goes in as a static one.
        if (rb && !rb->id_) joinBody(*rb);
        if (rb && !rb->id_) rb = nullptr;
    }
    Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    const phys::Pose world = worldPose(t);
    phys::ColliderDesc d;
    d.shape = c.makeShape(scale);
    d.body = rb ? rb->id_ : phys::BodyId{};
    // With a body the pose is an offset from it, otherwise a world pose. For an unrotated body at
    // (10,0,0) and a collider at (10,2,0) the offset is (0,2,0). The same value is kept in offset_
    // for syncCollider to compare against.
    d.pose = rb ? relativePose(worldPose(rb->transform()), world) : world;
    d.layer = c.object().layer();
    d.trigger = c.trigger_;
    d.userData = packHandle(c);
    c.id_ = backend_.createCollider(d);
    // Nothing is in any list yet, so there is nothing to undo. system_ stays set, which is how
    // reshape knows it may try this collider again.
    if (!c.id_) return;  // an unusable shape; the physics world logged why
    c.body_ = rb;
    if (rb) rb->attached_.push_back(&c);
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    PhysicsMirror& mirror = mirrorOf(t);
    mirror.colliders.push_back(&c);
    c.mirror_ = &mirror;
    c.seenVersion_ = t.poseVersion();
    c.seenParent_ = t.parent();
    c.seenScale_ = scale;
    c.seenLayer_ = d.layer;
    c.offset_ = d.pose;
    c.teleportNext_ = false;
    // Comes last because it needs the new id.
    reapplyIgnores(c);
}

void PhysicsSystem::joinController(CharacterController& cc) {
    Transform& t = cc.transform();
    const Vec3 scale = t.lossyScale();
    phys::ControllerDesc d = cc.describe(t.position(), scale);
    d.layer = cc.object().layer();
    d.userData = packHandle(cc);
    cc.controllerId_ = backend_.createController(d);
    phys::CharacterController* ctl = backend_.controller(cc.controllerId_);
    // No controller means the component stays out: id_ is still empty and no list mentions it.
    if (!ctl) {
        cc.controllerId_ = {};
        return;
    }
    // Taking the id of the controller's own collider lets events, ignores and detaching treat it
    // like the other colliders. It has no body, so body_ is null.
    cc.id_ = ctl->collider();
    cc.body_ = nullptr;
    cc.slot_ = colliders_.size();
    colliders_.push_back(&cc);
    PhysicsMirror& mirror = mirrorOf(t);
    mirror.colliders.push_back(&cc);
    cc.mirror_ = &mirror;
    cc.seenVersion_ = t.poseVersion();
    cc.seenParent_ = t.parent();
    cc.seenScale_ = scale;
    cc.seenLayer_ = cc.object().layer();
    cc.offset_ = phys::Pose{t.position(), Quat(1, 0, 0, 0)};
    cc.teleportNext_ = false;
    reapplyIgnores(cc);
}

// Takes the collider out of the lists and returns the trigger and contact pairs this ends, without
// telling anyone; the caller decides whether to deliver them. Removing the pairs here also means
// that a later exit event for the same pair finds nothing and is not delivered a second time.
std::vector<TriggerPairs::Pair> PhysicsSystem::detachCollider(Collider& c, bool removeFromBackend) {
    if (!c.id_) return {};
    // The pairs are stored under this id, so it is kept before the field is cleared.
    const phys::ColliderId old = c.id_;
    if (removeFromBackend) {
        if (c.controllerId_) backend_.removeController(c.controllerId_);
        else backend_.removeCollider(old);
    }
    c.id_ = {};
    c.controllerId_ = {};
    if (c.body_) {
        auto& list = c.body_->attached_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body_ = nullptr;
    }
    if (c.slot_ < colliders_.size() && colliders_[c.slot_] == &c) {
        colliders_[c.slot_] = colliders_.back();
        colliders_[c.slot_]->slot_ = c.slot_;
        colliders_.pop_back();
    }
    unmirror(c);
    std::vector<TriggerPairs::Pair> ended;
    if (!pairs_.empty()) ended = pairs_.removeAllOf(old);
    if (!contacts_.empty()) {
        auto touches = contacts_.removeAllOf(old);
        ended.insert(ended.end(), touches.begin(), touches.end());
    }
    return ended;
}

void PhysicsSystem::leaveCollider(Collider& c, bool notify) {
    const auto ended = detachCollider(c, true);
    if (!notify) return;
    for (const auto& p : ended) deliver(p, false);
}

void PhysicsSystem::rehome(Collider& c) {
    leaveCollider(c, true);
    // The exit callbacks have run by now and may have joined the collider again or switched it
    // off, so both are tested afresh. A collider that rejoins gets a new id.
    if (!c.id_ && colliderWanted(c)) joinCollider(c);
}

void PhysicsSystem::reshape(Collider& c) {
    if (!c.id_) {
        // A shape the physics world refused before may be usable now.
        if (c.system_ == this && colliderWanted(c)) joinCollider(c);
        return;
    }
    if (CharacterController* cc = c.asController()) {
        // The controller is changed in place, so its id and the pairs it is part of stay. The skin
        // width and limits are refreshed together with the capsule.
        if (phys::CharacterController* ctl = backend_.controller(cc->controllerId_)) {
            const phys::ControllerDesc d = cc->describe(cc->transform().position(), cc->transform().lossyScale());
            ctl->setCapsule(d.radius, d.height, d.centre);
            ctl->setStepOffset(d.stepOffset);
            ctl->setSlopeLimit(d.slopeLimit);
            ctl->setSkinWidth(d.skinWidth);
        }
        return;
    }
    const Vec3 scale = c.transform().lossyScale();
    backend_.setColliderShape(c.id_, c.makeShape(scale));
    // Noted so that the next sync does not build the same shape again for this scale.
    c.seenScale_ = scale;
}

void PhysicsSystem::retrigger(Collider& c) {
    // A collider that has not joined needs nothing here, since joinCollider reads trigger_ when it
    // does.
    if (c.id_ && !c.asController()) backend_.setTrigger(c.id_, c.trigger_);
}

// --- ignores -----------------------------------------------------------------------------------

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Entries whose colliders are gone are dropped on each call, so the list does not keep growing
    // with dead pairs.
    std::erase_if(ignores_, [](const Ignore& i) { return !i.a || !i.b; });
    // A pair has no order: ignoring (a, b) and later allowing (b, a) works on the same entry, and
    // ignoring twice adds no second one.
    auto same = [&](const Ignore& i) {
        return (i.a.get() == &a && i.b.get() == &b) || (i.a.get() == &b && i.b.get() == &a);
    };
    auto it = std::find_if(ignores_.begin(), ignores_.end(), same);
    if (ignore && it == ignores_.end()) ignores_.push_back({Ref<Collider>(&a), Ref<Collider>(&b)});
    if (!ignore && it != ignores_.end()) ignores_.erase(it);
    // The list is the lasting record and the backend is told only when both are in it. Otherwise
    // reapplyIgnores does it when the later of the two joins.
    if (a.id_ && b.id_) backend_.ignoreCollision(a.id_, b.id_, ignore);
}

bool PhysicsSystem::isIgnoring(const Collider& a, const Collider& b) const {
    return std::any_of(ignores_.begin(), ignores_.end(), [&](const Ignore& i) {
        return (i.a.get() == &a && i.b.get() == &b) || (i.a.get() == &b && i.b.get() == &a);
    });
}

void PhysicsSystem::reapplyIgnores(Collider& c) {
    // A collider that joins again is new to the physics world; its ignores go with it.
    for (const Ignore& i : ignores_) {
        Collider* a = i.a.get();
        Collider* b = i.b.get();
        if (!a || !b) continue;
        // Gives the partner of c, or null when the entry does not concern c. A partner that has
        // not joined is skipped; its own join applies the ignore.
        Collider* other = a == &c ? b : (b == &c ? a : nullptr);
        if (other && other->id_) backend_.ignoreCollision(c.id_, other->id_, true);
    }
}

// --- mirrors -----------------------------------------------------------------------------------

PhysicsMirror& PhysicsSystem::mirrorOf(Transform& t) {
    // One mirror serves a transform, shared by the body and colliders on that object. The queue
    // test shows that the watch was made by this system, which is what permits the cast.
    // References to mirrors survive growth of the vector because it holds pointers.
    if (TransformWatch* w = t.watch(); w && w->queue == &changed_) return static_cast<PhysicsMirror&>(*w);
    auto m = std::make_unique<PhysicsMirror>();
    m->queue = &changed_;
    m->slot = mirrors_.size();
    t.setWatch(m.get());
    mirrors_.push_back(std::move(m));
    return *mirrors_.back();
}

void PhysicsSystem::unmirror(Rigidbody& rb) {
    PhysicsMirror* m = rb.mirror_;
    if (!m) return;
    rb.mirror_ = nullptr;
    m->body = nullptr;
    releaseIfEmpty(*m);
}

void PhysicsSystem::unmirror(Collider& c) {
    PhysicsMirror* m = c.mirror_;
    if (!m) return;
    c.mirror_ = nullptr;
    std::erase(m->colliders, &c);
    releaseIfEmpty(*m);
}

void PhysicsSystem::releaseIfEmpty(PhysicsMirror& m) {
    // A mirror lives as long as a body or at least one collider uses it.
    if (m.body || !m.colliders.empty()) return;
    // The transform is gone already when its object is torn down with its world.
    if (m.transform) m.transform->setWatch(nullptr);
    // A queued mirror goes when the queue is drained; its transform no longer reaches it.
    if (m.queued) m.dead = true;
    else freeMirror(m);
}

void PhysicsSystem::freeMirror(PhysicsMirror& m) {
    // Copied out because the assignment below destroys m when it is not the last mirror. When it
    // is the last, the unique_ptr is moved onto itself, which keeps its pointer, and pop_back
    // destroys it.
    const std::size_t slot = m.slot;
    if (slot >= mirrors_.size() || mirrors_[slot].get() != &m) return;
    mirrors_[slot] = std::move(mirrors_.back());
    mirrors_[slot]->slot = slot;
    mirrors_.pop_back();
}

void PhysicsSystem::writePose(Rigidbody& rb, const phys::Pose& pose) {
    // The mirrors this write moves are marked as queued for its length, so their transforms do not
    // queue them; a mirror queued by a hand move before stays queued.
    hushed_.clear();
    auto hush = [this](PhysicsMirror* m) {
        // Only mirrors that were not queued are listed, so resetting the flags below leaves
        // earlier hand moves in the queue.
        if (m && !m->queued) {
            m->queued = true;
            hushed_.push_back(m);
        }
    };
    hush(rb.mirror_);
    for (Collider* c : rb.attached_) hush(c->mirror_);
    Transform& t = rb.transform();
    t.setPositionAndRotation(pose.position, pose.rotation);
    for (PhysicsMirror* m : hushed_) m->queued = false;
    // Taking over the new versions keeps the next sync from reading the step's own result as a
    // hand move and sending it back to the backend.
    rb.seenVersion_ = t.poseVersion();
    for (Collider* c : rb.attached_) c->seenVersion_ = c->transform().poseVersion();
}

// --- hand moves --------------------------------------------------------------------------------

void PhysicsSystem::markTeleport(SceneObject& obj) {
    // Only flags are set here. For bodies and controllers, the sync that next applies a new pose
    // passes the flag to choosePlacement and then clears it.
    for (Rigidbody* rb : obj.getComponentsInChildren<Rigidbody>(true)) rb->teleportNext_ = true;
    for (Collider* c : obj.getComponentsInChildren<Collider>(true)) c->teleportNext_ = true;
}

void PhysicsSystem::syncTransforms(World& world) {
    adopt(world);
    if (world_ != &world) return;
    if (changed_.empty()) return;
    // What changed since the last sync, in the order it changed; what changes from here on (the
    // callbacks of a rehomed collider) waits for the next sync.
    draining_.swap(changed_);
    // Cleared for the whole batch before any work, so a transform that changes from here on can
    // enter the new queue.
    for (TransformWatch* w : draining_) w->queued = false;
    // Bodies first, so colliders that move to another body find it placed.
    for (TransformWatch* w : draining_) {
        auto& m = static_cast<PhysicsMirror&>(*w);
        if (!m.dead && m.body) syncBody(*m.body);
    }
    // Rehoming is put off until the queue is done: it edits the collider lists being walked here,
    // may free mirrors that draining_ still points to, and can run callbacks.
    std::vector<Collider*> rehomeList;
    for (TransformWatch* w : draining_) {
        auto& m = static_cast<PhysicsMirror&>(*w);
        if (m.dead) continue;
        const bool reparented = m.reparented;
        m.reparented = false;
        for (Collider* c : m.colliders) syncCollider(*c, rehomeList, reparented);
    }
    // Dead mirrors are freed only now, since both passes above read them through draining_.
    for (TransformWatch* w : draining_) {
        auto& m = static_cast<PhysicsMirror&>(*w);
        if (m.dead) freeMirror(m);
    }
    // Must be empty before the rehoming: the queued flags are off, so a mirror that loses its last
    // user there is freed at once.
    draining_.clear();
    for (Collider* c : rehomeList) rehome(*c);
}

void PhysicsSystem::syncBody(Rigidbody& rb) {
    const bool kinematic = rb.isKinematicNow();
    if (kinematic != rb.kinematicInWorld_) {
        backend_.setKinematic(rb.id_, kinematic);
        rb.kinematicInWorld_ = kinematic;
    }
    Transform& t = rb.transform();
    const std::uint64_t version = t.poseVersion();
    const bool handMoved = version != rb.seenVersion_;
    const bool called = rb.hasMovePosition_ || rb.hasMoveRotation_;
    if (handMoved || called) {
        phys::Pose p = worldPose(t);
        // A position or rotation set by call overrides that part of the transform's pose. With
        // only movePosition_ set to (5,0,0), the body goes there and keeps the transform's
        // rotation.
        if (rb.hasMovePosition_) p.position = rb.movePosition_;
        if (rb.hasMoveRotation_) p.rotation = rb.moveRotation_;
        // The choice rests on the teleport flag, a change of parent, and how the backend's present
        // position compares with the target under teleportDistance_.
        const phys::Placement placement =
            choosePlacement(rb.teleportNext_, t.parent() != rb.seenParent_, backend_.bodyPose(rb.id_).position,
                            p.position, teleportDistance_);
        backend_.setBodyPose(rb.id_, p, placement);
        rb.teleportNext_ = false;
        // The transform has not been moved to the requested pose yet; this tells physicsStep to
        // write it back after the step.
        if (called) rb.movedByCall_ = true;
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    rb.seenVersion_ = version;
    rb.seenParent_ = t.parent();
}

void PhysicsSystem::syncCollider(Collider& c, std::vector<Collider*>& rehomeList, bool reparented) {
    const int layer = c.object().layer();
    // Tested before the version check, because a layer can change while the pose does not.
    if (layer != c.seenLayer_) {
        backend_.setColliderLayer(c.id_, layer);
        c.seenLayer_ = layer;
    }
    Transform& t = c.transform();
    const std::uint64_t version = t.poseVersion();
    if (version == c.seenVersion_) return;
    c.seenVersion_ = version;
    ++collidersSynced_;
    if (CharacterController* cc = c.asController()) {
        syncController(*cc);
        return;
    }
    // A moved object may have moved to another body when it or an object above was re-parented
    // (a body that comes or goes above takes its colliders along itself).
    if (!c.staticOnly() && (reparented || t.parent() != c.seenParent_) && findBody(c) != c.body_) {
        // The seen parent and offset are left alone, since rejoining sets them anew.
        rehomeList.push_back(&c);
        return;
    }
    const Vec3 scale = t.lossyScale();
    if (scale != c.seenScale_) {
        backend_.setColliderShape(c.id_, c.makeShape(scale));
        c.seenScale_ = scale;
    }
    const phys::Pose world = worldPose(t);
    const phys::Pose pose = c.body_ ? relativePose(worldPose(c.body_->transform()), world) : world;
    // Child colliders of a moving body see their version change with every step; only a real
    // change of offset costs the body a rebuild.
    if (!posesClose(pose, c.offset_)) {
        backend_.setColliderPose(c.id_, pose);
        c.offset_ = pose;
    }
    c.seenParent_ = t.parent();
}

void PhysicsSystem::syncController(CharacterController& cc) {
    Transform& t = cc.transform();
    cc.seenVersion_ = t.poseVersion();
    phys::CharacterController* ctl = backend_.controller(cc.controllerId_);
    if (!ctl) return;
    const Vec3 scale = t.lossyScale();
    if (scale != cc.seenScale_) {
        cc.seenScale_ = scale;
        reshape(cc);
    }
    const Vec3 p = t.position();
    // A new version without a new position leaves the controller where it is, and a pending
    // teleport flag stays set for the next real move.
    if (p != ctl->position()) {
        const phys::Placement placement =
            choosePlacement(cc.teleportNext_, t.parent() != cc.seenParent_, ctl->position(), p, teleportDistance_);
        ctl->setPosition(p, placement);
        cc.teleportNext_ = false;
    }
    cc.seenParent_ = t.parent();
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsSystem::physicsStep(World& world, float dt) {
    syncTransforms(world);
    if (world_ != &world) return;
    // Bodies asleep before the step and still asleep after it did not move.
    std::vector<char> awake(bodies_.size());
    // Sampled after the sync and by slot, so the order of bodies_ has to hold until the loop after
    // the step is done. Events are delivered only after that loop.
    for (std::size_t i = 0; i < bodies_.size(); ++i) awake[i] = !backend_.isSleeping(bodies_[i]->id_);
    for (WheeledVehicle* v : vehicles_) v->prepare(*this);
    const std::vector<phys::TriggerEvent> events = backend_.step(dt);
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody& rb = *bodies_[i];
        if (rb.kinematicInWorld_) {
            // A kinematic body placed by movePosition/moveRotation: its transform follows.
            if (rb.movedByCall_) writePose(rb, backend_.bodyPose(rb.id_));
            rb.movedByCall_ = false;
            continue;
        }
        rb.movedByCall_ = false;
        // A body that falls asleep during this step was awake before it, so its final pose is
        // still written; it is skipped from the next step on.
        if (!awake[i] && backend_.isSleeping(rb.id_)) continue;
        writePose(rb, backend_.bodyPose(rb.id_));
    }
    for (WheeledVehicle* v : vehicles_) v->placeWheels(*this);
    if (!events.empty()) handleEvents(events);
    const std::vector<phys::ContactEvent>& contacts = backend_.contactEvents();
    // The backend returns a reference to its own list; the copy keeps the loop independent of what
    // callbacks do to the backend.
    if (!contacts.empty()) handleContacts(std::vector<phys::ContactEvent>(contacts));
}

void PhysicsSystem::handleEvents(const std::vector<phys::TriggerEvent>& events) {
    for (const phys::TriggerEvent& e : events) {
        if (e.kind == phys::TriggerEvent::Kind::Entry) {
            Collider* a = colliderOf(e.userDataA);
            Collider* b = colliderOf(e.userDataB);
            // A collider that left (or joined again under another id) since the step has had its
            // exits already; an entry about its old self is stale.
            if (!a || !b || a->id_ != e.a || b->id_ != e.b) continue;
            TriggerPairs::Pair p{e.a, e.b, Ref<Collider>(a), Ref<Collider>(b), bodyObjectOf(*a), bodyObjectOf(*b)};
            if (!pairs_.add(p)) continue;
            deliver(p, true);
        } else {
            TriggerPairs::Pair p;
            // Exits use the pair stored at entry, so the objects told of the entry are the ones
            // told of the exit, even if a collider's body has changed. An unknown pair was already
            // ended by detachCollider.
            if (!pairs_.remove(e.a, e.b, &p)) continue;
            deliver(p, false);
        }
    }
}

void PhysicsSystem::handleContacts(const std::vector<phys::ContactEvent>& events) {
    for (const phys::ContactEvent& e : events) {
        if (e.kind == phys::ContactEvent::Kind::Entry) {
            Collider* a = colliderOf(e.userDataA);
            Collider* b = colliderOf(e.userDataB);
            // As with triggers, the ids must match the colliders' present ones; a collider that
            // rejoined after an earlier callback has a new id and the old entry is dropped.
            if (!a || !b || a->id_ != e.a || b->id_ != e.b) continue;
            TriggerPairs::Pair p{e.a, e.b, Ref<Collider>(a), Ref<Collider>(b), bodyObjectOf(*a), bodyObjectOf(*b),
                                 true, e.point, e.normal};
            if (!contacts_.add(p)) continue;
            deliver(p, true);
        } else {
            TriggerPairs::Pair p;
            if (!contacts_.remove(e.a, e.b, &p)) continue;
            // The exit event's own point and normal replace those stored at entry. A contact ended
            // by detachCollider has no such event and keeps the entry's values.
            p.point = e.point;
            p.normal = e.normal;
            deliver(p, false);
        }
    }
}

void PhysicsSystem::deliver(const TriggerPairs::Pair& pair, bool entry) {
    Collider* a = pair.colliderA.get();
    Collider* b = pair.colliderB.get();
    if (!a || !b) return;
    if (pair.contact) {
        const Ref<SceneObject> ofA[] = {Ref<SceneObject>(&a->object()), pair.bodyObjectA};
        const Ref<SceneObject> ofB[] = {Ref<SceneObject>(&b->object()), pair.bodyObjectB};
        auto tell = [&](const Ref<SceneObject> (&objects)[2], const Ref<Collider>& own, const Ref<Collider>& other,
                        const Vec3& normal) {
            // References are looked up again for each listener, because the callback before may
            // have removed something. An inactive listener is skipped, but a missing collider ends
            // this side, as no Contact can be built without both.
            for (const auto& r : objects) {
                SceneObject* o = r.get();
                if (!o || !reallyActive(*o)) continue;
                Collider* oc = other.get();
                Collider* mine = own.get();
                if (!oc || !mine) return;
                const Contact contact{*mine, *oc, pair.point, normal};
                o->world().dispatchContact(*o, contact, Ref<Component>(mine), Ref<Component>(oc), entry);
            }
        };
        tell(ofA, pair.colliderA, pair.colliderB, pair.normal);
        // Each side gets the normal from its own view: (0,1,0) for A becomes (0,-1,0) for B.
        tell(ofB, pair.colliderB, pair.colliderA, -pair.normal);
        return;
    }
    // Who hears of it is fixed before anyone is told: each collider's object, and the object of
    // the body it belongs to when that is another one.
    const Ref<SceneObject> ofA[] = {Ref<SceneObject>(&a->object()), pair.bodyObjectA};
    const Ref<SceneObject> ofB[] = {Ref<SceneObject>(&b->object()), pair.bodyObjectB};
    auto tell = [entry](const Ref<SceneObject> (&objects)[2], const Ref<Collider>& other) {
        for (const auto& r : objects) {
            SceneObject* o = r.get();
            if (!o || !reallyActive(*o)) continue;
            Collider* oc = other.get();
            // This ends one side only. If B's collider goes away while A's side is being told, B's
            // objects are still tried with A's collider.
            if (!oc) return;
            o->world().dispatchTrigger(*o, *oc, Ref<Component>(oc), entry);
        }
    };
    tell(ofA, pair.colliderB);
    tell(ofB, pair.colliderA);
}

}  // namespace cr
