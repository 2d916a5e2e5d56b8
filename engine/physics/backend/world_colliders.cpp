// Colliders: creation, the Bullet objects behind them, their switches and collision ignores.
#include "engine/physics/backend/physics_world.h"

#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/world_impl.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr::phys {

namespace {

// What a collider keeps of its description: a mesh's triangles live in its built shape already, so
// the record keeps only that it is a mesh (a second copy of a big ground would double its memory).
Shape recordOf(const Shape& shape) {
    if (isMesh(shape)) return MeshShape{};
    return shape;
}

// Allows an offset below 1e-6 units and a turn of roughly 0.16 degrees. The absolute value of w is
// taken because q and -q are the same rotation.
bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f &&
           std::abs(std::abs(t.getRotation().w()) - 1.0f) < 1e-6f;
}

}  // namespace

// Gives the collider's frame, not the centre of its shape; code that places a Bullet object
// multiplies by centreLocal() as well.
btTransform WorldImpl::colliderWorld(const ColliderRec& c) const {
    if (c.kind == ColliderKind::Attached && c.body) {
        return c.body->rb->getWorldTransform() * toBt(c.pose);
    }
    return toBt(c.pose);
}

// A body's solid colliders have no object of their own and move with the rigid body, so the object
// test leaves just the triggers to place.
void WorldImpl::syncAttachedTriggers(BodyRec& b) {
    for (auto* c : b.colliders) {
        if (c->plugged && c->object) {
            c->object->setWorldTransform(colliderWorld(*c) * c->centreLocal());
            world->updateSingleAabb(c->object.get());
        }
    }
}

// Puts the body in the list once or takes it out. It reads the plugged flags, so plug and unplug
// call it after changing them.
void WorldImpl::refreshBodyTriggers(BodyRec& b) {
    const bool has = std::any_of(b.colliders.begin(), b.colliders.end(),
                                 [](const ColliderRec* c) { return c->plugged && c->trigger; });
    auto it = std::find(bodiesWithTriggers.begin(), bodiesWithTriggers.end(), &b);
    if (has && it == bodiesWithTriggers.end()) bodiesWithTriggers.push_back(&b);
    if (!has && it != bodiesWithTriggers.end()) bodiesWithTriggers.erase(it);
}

// Gathers the plugged solids anew, gives the rigid body a shape made of them and adds it to the
// world again. Any change to one solid collider takes this path, so its cost grows with the number
// of colliders on the body.
void WorldImpl::rebuildBody(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    // The body leaves the world before its shape changes, so that no contact pair made for the old
    // shape outlives it.
    if (rb.getBroadphaseHandle()) world->removeRigidBody(&rb);
    b.solids.clear();
    for (auto* c : b.colliders) {
        if (c->plugged && !c->trigger) b.solids.push_back(c);
    }
    // The common case of one plain collider uses its shape directly: no compound in the way of
    // Bullet's fast shape-pair paths.
    b.singleLeaf =
        b.solids.size() == 1 && isIdentity(toBt(b.solids[0]->pose) * b.solids[0]->centreLocal());
    std::unique_ptr<btCompoundShape> compound;
    if (b.solids.empty()) {
        rb.setCollisionShape(&emptyShape);
    } else if (b.singleLeaf) {
        // The shape still belongs to the collider, so a collider has to be unplugged before its
        // shape is freed.
        rb.setCollisionShape(b.solids[0]->built.shape.get());
    } else {
        compound = std::make_unique<btCompoundShape>();
        // Children are added in the order of solids, so a child index from Bullet is also an index
        // into solids.
        for (auto* c : b.solids) {
            compound->addChildShape(toBt(c->pose) * c->centreLocal(), c->built.shape.get());
        }
        rb.setCollisionShape(compound.get());
    }
    // The old compound goes only now that the body no longer refers to it.
    b.compound = std::move(compound);
    readdBody(b);
}

// Puts an enabled collider into the Bullet world, and does nothing if it is disabled or already
// in. A solid collider on a body becomes part of the body's shape; the others get an object of
// their own.
void WorldImpl::plug(ColliderRec& c) {
    if (c.plugged || !c.enabled) return;
    // Set before the rebuild, which picks its solids by this flag.
    c.plugged = true;
    if (c.kind == ColliderKind::Attached && !c.trigger) {
        // An object left from a time as a trigger is dropped, since the rigid body now stands for
        // this collider.
        if (c.object) c.object.reset();
        rebuildBody(*c.body);
        return;
    }
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.built.shape.get());
    o.setUserPointer(&c);
    o.setUserIndex(kTagCollider);
    o.setFriction(kSideFriction);
    int flags = 0;
    switch (c.kind) {
    case ColliderKind::Static: flags = btCollisionObject::CF_STATIC_OBJECT; break;
    case ColliderKind::Attached: flags = btCollisionObject::CF_KINEMATIC_OBJECT; break;
    case ColliderKind::Controller:
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
        break;
    }
    // Triggers take part in queries but push nothing.
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(colliderWorld(c) * c.centreLocal());
    o.setInterpolationWorldTransform(o.getWorldTransform());
    world->addCollisionObject(&o, static_cast<int>(layerBit(c.layer)),
                              static_cast<int>(layers.collisionMask(c.layer)));
    // Static objects are left asleep, while those that follow a body or controller must stay
    // active. The state is set after adding, so that adding cannot override it.
    o.forceActivationState(c.kind == ColliderKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // Sleeping bodies would not notice a collider that appears against them.
    if (c.kind == ColliderKind::Static && !c.trigger) wakeAround(o);
    if (c.trigger) triggers.push_back(&c);
    if (c.kind == ColliderKind::Attached) refreshBodyTriggers(*c.body);
}

// Undoes plug along the same split. The kind and trigger flag must still be those the collider was
// plugged with, so callers change them after this call. The object is kept for the next plug.
void WorldImpl::unplug(ColliderRec& c) {
    if (!c.plugged) return;
    c.plugged = false;
    if (c.kind == ColliderKind::Attached && !c.trigger) {
        rebuildBody(*c.body);
        return;
    }
    // Bodies asleep on a static collider would float where it was.
    if (c.kind == ColliderKind::Static && !c.trigger) wakeAround(*c.object);
    world->removeCollisionObject(c.object.get());
    // The result of find is used unchecked: a plugged trigger is in this list because plug put it
    // there.
    if (c.trigger) triggers.erase(std::find(triggers.begin(), triggers.end(), &c));
    if (c.kind == ColliderKind::Attached) refreshBodyTriggers(*c.body);
}

// The order matters: pairs end while the id still resolves, the collider leaves the Bullet world
// while its shape is alive, then the ignores and the body's list forget it, and the record is
// freed last. The reference is dead on return.
void WorldImpl::destroyCollider(ColliderRec& c) {
    endPairsOf(c);
    unplug(c);
    for (ColliderId other : c.ignoring) {
        // The lower id comes first, as in ignoreCollision, so a pair has one key whichever side
        // asks.
        const auto key = c.id.value < other.value ? std::pair(c.id.value, other.value)
                                                  : std::pair(other.value, c.id.value);
        ignores.erase(key);
        if (ColliderRec* o = collider(other)) {
            o->ignoring.erase(std::remove(o->ignoring.begin(), o->ignoring.end(), c.id),
                              o->ignoring.end());
        }
    }
    if (c.body) {
        auto& list = c.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    }
    colliders.take(c.id.value);
}

void WorldImpl::wakeAround(const btCollisionObject& o) {
    btVector3 aabbMin, aabbMax;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), aabbMin, aabbMax);
    // Resting bodies sit a contact margin away; reach a little beyond the shape.
    const btVector3 reach(0.05f, 0.05f, 0.05f);
    // A slab with its top at y = 0 is searched up to y = 0.05, which finds a body resting just
    // above it.
    wakeAround(aabbMin - reach, aabbMax + reach);
}

void WorldImpl::wakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Objects that are not bodies give null here and are passed over, as are kinematic
            // bodies, which do not sleep.
            if (BodyRec* b = bodyOfObject(o); b && !b->kinematic) b->rb->activate(true);
            return true;
        }
    } waker;
    broadphase->aabbTest(aabbMin, aabbMax, waker);
}

// Everything that can fail is checked before a record exists, so an error returns an empty id and
// leaves the world as it was.
ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc) {
    auto& w = *impl_;
    BodyRec* body = nullptr;
    if (desc.body) {
        body = w.body(desc.body);
        if (!body) {
            spdlog::error("physics: collider for an unknown body");
            return {};
        }
        if (isMesh(desc.shape)) {
            spdlog::error("physics: a triangle mesh collider cannot belong to a body");
            return {};
        }
    }
    std::string error;
    BuiltShape built = buildShape(desc.shape, &error, &w.meshTrees);
    if (!built.shape) {
        spdlog::error("physics: unusable collider shape: {}", error);
        return {};
    }
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& c = *rec;
    c.world = &w;
    c.kind = body ? ColliderKind::Attached : ColliderKind::Static;
    c.shape = recordOf(desc.shape);
    c.built = std::move(built);
    c.body = body;
    c.pose = desc.pose;
    if (desc.layer < 0 || desc.layer >= kLayerCount) {
        spdlog::warn("physics: collider layer {} is out of 0..31; using {}", desc.layer,
                     std::clamp(desc.layer, 0, kLayerCount - 1));
    }
    // Layer 40 becomes 31 and layer -3 becomes 0.
    c.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    c.trigger = desc.trigger;
    c.enabled = desc.enabled;
    c.userData = desc.userData;
    c.tagShape();
    c.id = ColliderId{w.colliders.add(std::move(rec))};
    // The body must list the collider before plug runs, because rebuildBody looks for solids in
    // that list. A disabled collider is listed too, but plug leaves it out of the world.
    if (body) body->colliders.push_back(&c);
    w.plug(c);
    return c.id;
}

void PhysicsWorld::removeCollider(ColliderId id) {
    ColliderRec* c = impl_->collider(id);
    if (!c) return;
    if (c->kind == ColliderKind::Controller) {
        // A controller's collider goes with the controller.
        spdlog::error("physics: remove the character controller, not its collider");
        return;
    }
    impl_->destroyCollider(*c);
}

bool PhysicsWorld::hasCollider(ColliderId id) const { return impl_->collider(id) != nullptr; }

BodyId PhysicsWorld::bodyOf(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->body ? c->body->id : BodyId{};
}

std::uint64_t PhysicsWorld::userData(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? c->userData : 0;
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? toPose(impl_->colliderWorld(*c)) : Pose{};
}

// While unplugged, the pose is just stored and takes effect at the next plug. For an attached
// collider it is an offset in the body's frame.
void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
    auto& w = *impl_;
    ColliderRec* c = w.collider(id);
    if (!c) return;
    if (c->kind == ColliderKind::Controller) {
        c->pose.position = pose.position;
    } else {
        c->pose = pose;
    }
    if (!c->plugged) return;
    if (c->kind == ColliderKind::Attached && !c->trigger) {
        // The offset is baked into the body's shape, so moving one solid collider rebuilds the
        // whole body.
        w.rebuildBody(*c->body);
        return;
    }
    btCollisionObject& o = *c->object;
    const bool wakes = c->kind == ColliderKind::Static && !c->trigger;
    // Bodies resting on or against a moved static collider must notice it is gone or has come.
    if (wakes) w.wakeAround(o);
    o.setWorldTransform(w.colliderWorld(*c) * c->centreLocal());
    w.world->updateSingleAabb(&o);
    // The first call woke bodies around the old place; this one wakes those around the new.
    if (wakes) w.wakeAround(o);
}

void PhysicsWorld::setColliderShape(ColliderId id, const Shape& shape) {
    auto& w = *impl_;
    ColliderRec* c = w.collider(id);
    if (!c) return;
    if (c->kind != ColliderKind::Static && isMesh(shape)) {
        spdlog::error("physics: a triangle mesh collider cannot belong to a body");
        return;
    }
    std::string error;
    // Built before anything is touched, so an unusable shape leaves the old one working.
    BuiltShape built = buildShape(shape, &error, &w.meshTrees);
    if (!built.shape) {
        spdlog::error("physics: unusable collider shape: {}", error);
        return;
    }
    const bool was = c->plugged;
    w.unplug(*c);
    // The kept object must let go of the old shape, which is freed when built is replaced below;
    // plug hands it the new one.
    if (c->object) c->object->setCollisionShape(nullptr);
    c->shape = recordOf(shape);
    c->built = std::move(built);
    c->tagShape();
    if (was) w.plug(*c);
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->enabled;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    auto& w = *impl_;
    ColliderRec* c = w.collider(id);
    if (!c || c->enabled == enabled) return;
    if (!enabled) {
        // Pairs are ended first so that their exits are reported with the next step.
        w.endPairsOf(*c);
        w.unplug(*c);
        c->enabled = false;
    } else {
        // Set before plug, which turns away disabled colliders.
        c->enabled = true;
        w.plug(*c);
    }
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c ? c->layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    auto& w = *impl_;
    ColliderRec* c = w.collider(id);
    if (!c) return;
    const int l = std::clamp(layer, 0, kLayerCount - 1);
    if (l == c->layer) return;
    const bool was = c->plugged;
    // Bullet takes layer and mask when an object is added, so a new layer needs a fresh plug. A
    // collider that was out of the world stays out.
    w.unplug(*c);
    c->layer = l;
    if (was) w.plug(*c);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRec* c = impl_->collider(id);
    return c && c->trigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
    auto& w = *impl_;
    ColliderRec* c = w.collider(id);
    if (!c || c->trigger == trigger) return;
    const bool was = c->plugged;
    // unplug has to see the old flag. When a body's solid collider turns trigger, this rebuilds
    // the body without it, and plug then makes it an object of its own.
    w.unplug(*c);
    c->trigger = trigger;
    if (was) w.plug(*c);
}

// False means that one of the ids is unknown; asking for the state already in force counts as
// success.
bool PhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
    auto& w = *impl_;
    ColliderRec* ca = w.collider(a);
    ColliderRec* cb = w.collider(b);
    if (!ca || !cb) {
        spdlog::error("physics: collision ignore between colliders that do not exist");
        return false;
    }
    if (ca == cb) return true;
    const auto key = a.value < b.value ? std::pair(a.value, b.value) : std::pair(b.value, a.value);
    if (ignore == (w.ignores.count(key) != 0)) return true;
    if (ignore) {
        w.ignores.insert(key);
        // Both sides remember each other, so destroying either one can clear the shared entry.
        ca->ignoring.push_back(b);
        cb->ignoring.push_back(a);
    } else {
        w.ignores.erase(key);
        ca->ignoring.erase(std::remove(ca->ignoring.begin(), ca->ignoring.end(), b),
                           ca->ignoring.end());
        cb->ignoring.erase(std::remove(cb->ignoring.begin(), cb->ignoring.end(), a),
                           cb->ignoring.end());
    }
    // Contact pairs already made (and their contact points) must be judged again: re-create the
    // broadphase entry of the moving side, which drops its pairs and finds them anew.
    auto objectOf = [](ColliderRec& c) -> btCollisionObject* {
        if (!c.plugged) return nullptr;
        if (c.object) return c.object.get();
        return c.body ? c.body->rb.get() : nullptr;
    };
    // A solid collider on a body is refreshed through its rigid body. If a is not one, b is taken,
    // whatever its kind; an unplugged collider has nothing to refresh.
    ColliderRec& mover = (ca->body && !ca->trigger) ? *ca : *cb;
    if (btCollisionObject* o = objectOf(mover)) w.world->refreshBroadphaseProxy(o);
    for (ColliderRec* c : {ca, cb}) {
        // A body asleep on the other collider must wake to fall through it, or to be held again.
        if (c->body && !c->body->kinematic) c->body->rb->activate(true);
        if (c->body) w.markStale(*c->body);
    }
    return true;
}

bool PhysicsWorld::isIgnoring(ColliderId a, ColliderId b) const {
    // An id that no longer resolves counts as ignoring nothing.
    if (!impl_->collider(a) || !impl_->collider(b)) return false;
    return isIgnored(*impl_, a, b);
}

}  // namespace cr::phys
