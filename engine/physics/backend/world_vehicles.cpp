// Raycast vehicles: Bullet's btRaycastVehicle on one of our bodies, its wheel rays filtered like
// our queries (own body, triggers and layers off the ground mask are passed over), its controls
// given in newtons and degrees and shared out over the wheels each step.
#include "engine/physics/backend/physics_world.h"

#include "engine/physics/backend/query_callbacks.h"
#include "engine/physics/backend/world_impl.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr::phys {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// The wheel rays: nearest solid hit on the ground mask that is not the vehicle's own body.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(WorldImpl& w, const btCollisionObject* self, std::uint32_t mask) : w_(w), self_(self), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Nearest final : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            std::uint32_t mask;
            Nearest(const btVector3& a, const btVector3& b, const btCollisionObject* s, std::uint32_t m)
                : ClosestRayResultCallback(a, b), self(s), mask(m) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (proxy->m_clientObject == self) return false;
                if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
                return !isTriggerObject(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
                // A compound body's group is the union of its colliders' layers: judge the child.
                const btCollisionObject* o = r.m_collisionObject;
                const ColliderRec* c = colliderOfObject(o, childIndexOf(o, r.m_localShapeInfo));
                if (c && (c->trigger || (layerBit(c->layer) & mask) == 0)) return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            }
        };
        Nearest cb(from, to, self_, mask_);
        w_.world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        btVector3 n = cb.m_hitNormalWorld;
        result.m_hitNormalInWorld = n.length2() > 0 ? n.normalized() : btVector3(0, 1, 0);
        result.m_distFraction = cb.m_closestHitFraction;
        // The vehicle only asks whether something was hit; it treats every ground as fixed.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    WorldImpl& w_;
    const btCollisionObject* self_;
    std::uint32_t mask_;
};

// Skips the whole update while the body sleeps and nothing asks it to move, so a parked car can
// rest like any other body (the springs would otherwise push a sleeping body's velocity up step
// after step).
class Vehicle final : public btRaycastVehicle {
public:
    Vehicle(const btVehicleTuning& tuning, btRigidBody* body, btVehicleRaycaster* raycaster, const VehicleRec& rec)
        : btRaycastVehicle(tuning, body, raycaster), rec_(rec) {}
    void updateAction(btCollisionWorld* world, btScalar step) override {
        btRigidBody* body = getRigidBody();
        if (!body->isActive()) {
            if (rec_.idle) return;
            body->activate(true);
        }
        btRaycastVehicle::updateAction(world, step);
    }

private:
    const VehicleRec& rec_;
};

}  // namespace

void WorldImpl::destroyVehicle(VehicleRec& v) {
    world->removeAction(v.vehicle.get());
    if (v.body) std::erase(v.body->vehicles, &v);
    vehicles.take(v.id.value);
}

namespace {

VehicleRec* find(const WorldImpl& w, VehicleId id) { return w.vehicles.get(id.value); }

// Controls into the wheels for a step of `dt` seconds. Bullet takes the engine as a force but the
// brake as the largest impulse per step the tyre may take to stop rolling; both are given here as
// forces, so the brake is turned into an impulse with the step.
void applyControls(VehicleRec& v, float dt) {
    btRaycastVehicle& veh = *v.vehicle;
    const VehicleControls& c = v.controls;
    const float engine = v.driven > 0 ? c.engineForce / static_cast<float>(v.driven) : 0.0f;
    const float brake = v.braked > 0 ? std::max(c.brakeForce, 0.0f) / static_cast<float>(v.braked) : 0.0f;
    const float steer = c.steerAngle * kRadiansPerDegree;
    for (int i = 0; i < veh.getNumWheels(); ++i) {
        const WheelDesc& wd = v.desc.wheels[static_cast<std::size_t>(i)];
        veh.applyEngineForce(wd.driven ? engine : 0.0f, i);
        const float stop = (wd.braked ? brake : 0.0f) + v.desc.rollingResistance;
        veh.setBrake(stop * dt, i);
        veh.setSteeringValue(wd.steered ? steer : 0.0f, i);
    }
    v.idle = c.engineForce == 0.0f && c.brakeForce == 0.0f && c.steerAngle == 0.0f;
    v.appliedDt = dt;
}

}  // namespace

void WorldImpl::prepareVehicles(float dt) {
    vehicles.forEach([&](VehicleRec& v) {
        if (v.appliedDt != dt) applyControls(v, dt);
    });
}

VehicleId PhysicsWorld::createVehicle(BodyId bodyId, const VehicleDesc& desc) {
    auto& w = *impl_;
    BodyRec* b = w.body(bodyId);
    if (!b || b->kinematic || desc.wheels.empty()) {
        spdlog::error("a vehicle needs a dynamic body and at least one wheel");
        return {};
    }
    auto rec = std::make_unique<VehicleRec>();
    VehicleRec& v = *rec;
    v.body = b;
    v.desc = desc;
    v.raycaster = std::make_unique<WheelRaycaster>(w, b->rb.get(), desc.groundMask);
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<Vehicle>(tuning, b->rb.get(), v.raycaster.get(), v);
    // Right +X, up +Y, forward +Z, as the scene's own axes.
    v.vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelDesc& wd : desc.wheels) {
        tuning.m_suspensionStiffness = wd.suspensionStiffness;
        tuning.m_suspensionCompression = wd.dampingCompression;
        tuning.m_suspensionDamping = wd.dampingRelaxation;
        tuning.m_maxSuspensionTravelCm = wd.suspensionTravel * 100.0f;
        tuning.m_frictionSlip = wd.friction;
        tuning.m_maxSuspensionForce = wd.maxSuspensionForce;
        // The axle points to -X so that the rolling direction (ground normal × axle) is +Z.
        btWheelInfo& info = v.vehicle->addWheel(toBt(wd.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                wd.suspensionRestLength, wd.radius, tuning, wd.steered);
        info.m_rollInfluence = wd.rollInfluence;
        if (wd.driven) ++v.driven;
        if (wd.braked) ++v.braked;
    }
    // A car rests on its springs, so it would otherwise sleep with the engine running: the action
    // wakes it whenever a control is set, and lets it sleep when all are zero.
    w.world->addAction(v.vehicle.get());
    v.id = VehicleId{w.vehicles.add(std::move(rec))};
    b->vehicles.push_back(&v);
    applyControls(v, w.dragDt > 0 ? w.dragDt : 0.02f);
    return v.id;
}

void PhysicsWorld::removeVehicle(VehicleId id) {
    if (VehicleRec* v = find(*impl_, id)) impl_->destroyVehicle(*v);
}

bool PhysicsWorld::hasVehicle(VehicleId id) const { return find(*impl_, id) != nullptr; }

void PhysicsWorld::setVehicleControls(VehicleId id, const VehicleControls& controls) {
    VehicleRec* v = find(*impl_, id);
    if (!v) return;
    v->controls = controls;
    applyControls(*v, impl_->dragDt > 0 ? impl_->dragDt : 0.02f);
    if (!v->idle) v->body->rb->activate(true);
}

VehicleControls PhysicsWorld::vehicleControls(VehicleId id) const {
    const VehicleRec* v = find(*impl_, id);
    return v ? v->controls : VehicleControls{};
}

float PhysicsWorld::vehicleForwardSpeed(VehicleId id) const {
    const VehicleRec* v = find(*impl_, id);
    if (!v) return 0.0f;
    const btRigidBody& rb = *v->body->rb;
    return rb.getLinearVelocity().dot(rb.getWorldTransform().getBasis().getColumn(2));
}

std::size_t PhysicsWorld::wheelCount(VehicleId id) const {
    const VehicleRec* v = find(*impl_, id);
    return v ? v->desc.wheels.size() : 0;
}

WheelState PhysicsWorld::wheelState(VehicleId id, std::size_t wheel) const {
    const VehicleRec* v = find(*impl_, id);
    if (!v || wheel >= v->desc.wheels.size()) return {};
    const btWheelInfo& info = v->vehicle->getWheelInfo(static_cast<int>(wheel));
    WheelState s;
    s.pose = toPose(info.m_worldTransform);
    s.onGround = info.m_raycastInfo.m_isInContact;
    s.contactPoint = toGlm(info.m_raycastInfo.m_contactPointWS);
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.grip = info.m_skidInfo;
    return s;
}

void PhysicsWorld::resetVehicle(VehicleId id) {
    VehicleRec* v = find(*impl_, id);
    if (!v) return;
    btRaycastVehicle& veh = *v->vehicle;
    veh.resetSuspension();
    for (int i = 0; i < veh.getNumWheels(); ++i) {
        btWheelInfo& info = veh.getWheelInfo(i);
        info.m_rotation = 0;
        info.m_deltaRotation = 0;
        veh.updateWheelTransform(i, false);
    }
}

}  // namespace cr::phys
