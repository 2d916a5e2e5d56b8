#include "engine/physics/backend/physics_world.h"

#include "engine/physics/backend/character_controller.h"
#include "engine/physics/backend/collision_pools.h"
#include "engine/physics/backend/collision_rules.h"
#include "engine/physics/backend/world_impl.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

namespace cr::phys {

WorldImpl::WorldImpl() {
    installChildPairFilter();
    config = std::make_unique<btDefaultCollisionConfiguration>(collisionPools());
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Bounds are kept current as things move (refreshBeforeStep); nothing is refreshed because it
    // exists.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&filter);
    world->setGravity(toBt(gravity));
}

WorldImpl::~WorldImpl() {
    // Bullet's world cleans up the proxies of whatever it still holds when it goes, and our
    // records (holding the objects) go first; take everything out while both still exist.
    vehicles.forEach([&](VehicleRec& v) { world->removeAction(v.vehicle.get()); });
    auto& objects = world->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world->removeCollisionObject(objects[i]);
}

PhysicsWorld::PhysicsWorld(const LayerTable& layers) : impl_(std::make_unique<WorldImpl>()) {
    impl_->layers = layers;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setLayers(const LayerTable& layers) {
    auto& w = *impl_;
    w.layers = layers;
    // Every filter group and mask comes from the table: re-plug everything with the new one.
    std::vector<ColliderRec*> plugged;
    w.colliders.forEach([&](ColliderRec& c) {
        if (c.plugged) plugged.push_back(&c);
    });
    for (auto* c : plugged) w.unplug(*c);
    for (auto* c : plugged) w.plug(*c);
}

const LayerTable& PhysicsWorld::layers() const { return impl_->layers; }

void PhysicsWorld::setMeshTreeCache(const MeshTreeCacheSettings& settings) { impl_->meshTrees.settings = settings; }
const MeshTreeCacheSettings& PhysicsWorld::meshTreeCache() const { return impl_->meshTrees.settings; }
const MeshTreeCacheCounts& PhysicsWorld::meshTreeCacheCounts() const { return impl_->meshTrees.counts; }

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    auto& w = *impl_;
    w.gravity = gravity;
    w.world->setGravity(toBt(gravity));
    // Bullet only passes new gravity to awake bodies; sleeping ones would keep the old one.
    w.bodies.forEach([&](BodyRec& b) {
        w.applyBodyMassAndFlags(b);
        if (!b.kinematic) b.rb->activate(true);
    });
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

const std::vector<TriggerEvent>& PhysicsWorld::step(float dt) {
    auto& w = *impl_;
    w.events.clear();
    w.contactEvents.clear();
    if (!(dt > 0.0f)) return w.events;
    if (dt != w.dragDt) {
        w.dragDt = dt;
        w.bodies.forEach([&](BodyRec& b) { w.applyDrag(b, dt); });
    }
    for (auto* b : std::vector<BodyRec*>(w.pendingBodies)) w.readdBody(*b);
    w.prepareVehicles(dt);
    // One step of exactly dt: no internal sub-stepping or interpolation.
    w.noteAwake();
    w.stepDt = dt;
    w.world->stepSimulation(dt, 0);
    w.refreshAfterStep(dt);
    for (auto* b : w.bodiesWithTriggers) w.syncAttachedTriggers(*b);

    w.events = std::move(w.pendingExits);
    w.pendingExits.clear();
    w.updateTriggers();
    w.contactEvents = std::move(w.pendingContactExits);
    w.pendingContactExits.clear();
    w.updateContacts();

    w.bodies.forEach([](BodyRec& b) { b.sweepFrom = b.rb->getWorldTransform(); });
    w.controllers.forEach([&](ControllerRec& c) { c.sweepFrom = toBt(c.collider->pose); });
    return w.events;
}

void WorldImpl::noteAwake() {
    const auto& list = world->movingBodies();
    awakeBefore.resize(static_cast<std::size_t>(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const btRigidBody* rb = list[i];
        awakeBefore[static_cast<std::size_t>(i)] = !rb->isStaticOrKinematicObject() && rb->isActive();
    }
}

void WorldImpl::refreshAfterStep(float dt) {
    const auto& list = world->movingBodies();
    // Nothing joins or leaves the world inside a step, so the indices are those noteAwake saw.
    for (int i = 0; i < list.size(); ++i) {
        btRigidBody* rb = list[i];
        if (rb->isStaticOrKinematicObject()) continue;
        const bool before = static_cast<std::size_t>(i) < awakeBefore.size() && awakeBefore[static_cast<std::size_t>(i)];
        if (!before && !rb->isActive()) continue;
        // Where the next step predicts it, as Bullet does before its refresh (damping applied,
        // forces not yet). Bullet sweeps the bounds of a dynamic body from its pose to its
        // interpolation pose, and predicts that pose again itself at the start of the next step.
        auto& b = *static_cast<BodyRec*>(rb->getUserPointer());
        const bool cached = dt == dragDt;
        const btScalar keepLinear = cached ? b.keepLinear : btPow(btScalar(1) - rb->getLinearDamping(), dt);
        const btScalar keepAngular = cached ? b.keepAngular : btPow(btScalar(1) - rb->getAngularDamping(), dt);
        btTransform predicted;
        btTransformUtil::integrateTransform(rb->getWorldTransform(), rb->getLinearVelocity() * keepLinear,
                                            rb->getAngularVelocity() * keepAngular, dt, predicted);
        rb->setInterpolationWorldTransform(predicted);
        world->updateSingleAabb(rb);
        ++boundsRefreshed;
        b.boundsStale = false;
    }
    boundsDt = dt;
}

void WorldImpl::refreshBeforeStep() {
    // Bullet has just predicted this step's motion of every dynamic body, so a refresh here gives
    // the bounds its own would.
    auto refresh = [this](btRigidBody& rb) {
        if (rb.isStaticOrKinematicObject() || !rb.isActive() || !rb.getBroadphaseHandle()) return;
        world->updateSingleAabb(&rb);
        ++boundsRefreshed;
    };
    if (stepDt != boundsDt) {
        const auto& list = world->movingBodies();
        for (int i = 0; i < list.size(); ++i) refresh(*list[i]);
    } else {
        for (BodyId id : staleBounds) {
            if (BodyRec* b = body(id)) refresh(*b->rb);
        }
    }
    for (BodyId id : staleBounds) {
        if (BodyRec* b = body(id)) b->boundsStale = false;
    }
    staleBounds.clear();
}

void WorldImpl::markStale(BodyRec& b) {
    if (b.boundsStale) return;
    b.boundsStale = true;
    staleBounds.push_back(b.id);
}

void DynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) btDiscreteDynamicsWorld::updateAabbs();
    else owner_.refreshBeforeStep();
}

std::uint64_t PhysicsWorld::boundsRefreshed() const { return impl_->boundsRefreshed; }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return *impl_->world; }

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->events; }

const std::vector<ContactEvent>& PhysicsWorld::contactEvents() const { return impl_->contactEvents; }

std::size_t PhysicsWorld::touchingContacts() const { return impl_->contacts.size(); }

ControllerId PhysicsWorld::createController(const ControllerDesc& desc) {
    auto& w = *impl_;
    auto colliderRec = std::make_unique<ColliderRec>();
    ColliderRec* c = colliderRec.get();
    c->world = &w;
    c->kind = ColliderKind::Controller;
    c->layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    c->userData = desc.userData;
    c->id = ColliderId{w.colliders.add(std::move(colliderRec))};

    auto rec = std::make_unique<ControllerRec>();
    ControllerRec* r = rec.get();
    r->collider = c;
    c->controller = r;
    r->id = ControllerId{w.controllers.add(std::move(rec))};
    r->controller = std::make_unique<CharacterController>(w, *c, desc);
    r->sweepFrom = toBt(c->pose);
    return r->id;
}

void PhysicsWorld::removeController(ControllerId id) {
    auto& w = *impl_;
    ControllerRec* r = w.controllers.get(id.value);
    if (!r) return;
    ColliderRec* c = r->collider;
    w.destroyCollider(*c);
    w.controllers.take(id.value);
}

CharacterController* PhysicsWorld::controller(ControllerId id) {
    ControllerRec* r = impl_->controllers.get(id.value);
    return r ? r->controller.get() : nullptr;
}

const CharacterController* PhysicsWorld::controller(ControllerId id) const {
    ControllerRec* r = impl_->controllers.get(id.value);
    return r ? r->controller.get() : nullptr;
}

}  // namespace cr::phys
