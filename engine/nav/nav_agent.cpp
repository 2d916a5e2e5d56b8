/*
 * Keeps one agent's tuning, destination and stop flag on the component and forwards them to the
 * crowd while the agent is in it, so they outlast leaving and joining again. Two members decide
 * almost every branch: `system_` is set while the agent is enlisted, and `id_` is set as well
 * while it has a place in the crowd. Start and enable hold the object's rigid body and enlist the
 * agent; disable and destroy undo both. Code that moves the object records the new pose version
 * straight after the write, so that the navigation step can tell it from a move by hand.
 */
#include "engine/nav/nav_agent.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/rigidbody.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

namespace cr {

namespace {

// Floor for acceleration, which has to stay above zero: setting 0 stores 0.001.
constexpr float kMinPositive = 0.001f;
// Floor for radius and height, in world units.
constexpr float kMinSize = 0.01f;

}  // namespace

NavAgent::~NavAgent() {
    // A world torn down without callbacks still frees its components.
    if (system_) system_->discharge(*this);
}

// --- tuning ------------------------------------------------------------------------------------

void NavAgent::pushParams() {
    // Out of the crowd the new values simply stay in `params_`.
    if (NavWorld* c = crowd()) c->setParams(id_, params_);
}

void NavAgent::setSpeed(float v) {
    // The clamped value is stored first and then passed on, so component and crowd agree: -2
    // becomes 0 in both.
    params_.speed = std::max(v, 0.0f);
    if (NavWorld* c = crowd()) c->setSpeed(id_, params_.speed);
}

void NavAgent::setAcceleration(float v) {
    params_.acceleration = std::max(v, kMinPositive);
    pushParams();
}

void NavAgent::setAngularSpeed(float v) {
    params_.angularSpeed = std::max(v, 0.0f);
    pushParams();
}

void NavAgent::setStoppingDistance(float v) {
    params_.stoppingDistance = std::max(v, 0.0f);
    if (NavWorld* c = crowd()) c->setStoppingDistance(id_, params_.stoppingDistance);
}

void NavAgent::setAutoBraking(bool on) {
    params_.autoBraking = on;
    if (NavWorld* c = crowd()) c->setAutoBraking(id_, on);
}

void NavAgent::setRadius(float v) {
    params_.radius = std::max(v, kMinSize);
    pushParams();
}

void NavAgent::setHeight(float v) {
    params_.height = std::max(v, kMinSize);
    pushParams();
}

void NavAgent::setBaseOffset(float v) {
    // The object keeps standing on the same mesh point; only its height above it changes.
    const float was = baseOffset_;
    baseOffset_ = v;
    // `written_` is the mesh point without the offset, so the new height is added to it afresh and
    // offsets never pile up: on a point at y 2, going from 0.5 to 1 puts the object at y 3.
    if (isOnNavMesh() && v != was) {
        Transform& t = transform();
        t.setPosition(written_ + Vec3(0, v, 0));
        writtenVersion_ = t.poseVersion();
    }
}

void NavAgent::setAvoidanceQuality(int q) {
    params_.avoidanceQuality = std::clamp(q, 0, 3);
    pushParams();
}

// --- lifecycle ---------------------------------------------------------------------------------

NavigationSystem* NavAgent::findSystem() const {
    if (system_) return system_;
    if (!owner_) return nullptr;
    return world().system<NavigationSystem>();
}

NavWorld* NavAgent::crowd() const {
    // Null both for an agent that is not enlisted and for one enlisted off the mesh; callers that
    // must tell these apart look at `system_` next.
    return system_ && id_ != kNoNavAgent ? system_->crowd() : nullptr;
}

// An object at y 1.5 with a baseOffset of 0.5 stands at y 1.
Vec3 NavAgent::footPosition() const { return transform().position() - Vec3(0, baseOffset_, 0); }

void NavAgent::enlist() {
    if (NavigationSystem* s = findSystem()) s->enlist(*this);
}

void NavAgent::discharge() {
    if (system_) system_->discharge(*this);
}

void NavAgent::holdBody() {
    // Enable and start both call this; the check on `heldBody_` keeps it to one hold for the one
    // release.
    if (heldBody_ || !owner_) return;
    // Noted even when no body is found, so keepBodyHeld searches again only after the count
    // changes.
    bodyScan_ = owner_->components().size();
    if (Rigidbody* rb = owner_->getComponent<Rigidbody>()) {
        rb->holdKinematic();
        heldBody_ = Ref<Rigidbody>(rb);
    }
}

void NavAgent::releaseBody() {
    if (Rigidbody* rb = heldBody_.get()) rb->releaseKinematic();
    heldBody_ = {};
}

void NavAgent::keepBodyHeld() {
    // Components come and go rarely: look again only when the list changed.
    if (!heldBody_ && owner_ && owner_->components().size() != bodyScan_) holdBody();
}

void NavAgent::onStart() {
    started_ = true;
    holdBody();
    enlist();
}

void NavAgent::onEnable() {
    holdBody();
    // The first enable comes before the start; the agent snaps onto the mesh when it starts.
    if (started_) enlist();
}

// The target and the stop flag are left alone here, so they are still known when the agent is
// switched on again.
void NavAgent::onDisable() {
    releaseBody();
    discharge();
}

void NavAgent::onDestroy() {
    releaseBody();
    discharge();
}

// --- what game code asks -----------------------------------------------------------------------

bool NavAgent::setDestination(Vec3 target) {
    NavigationSystem* s = findSystem();
    if (!s || !s->hasNavMesh()) {
        if (!warnedDestination_) {
            warnedDestination_ = true;
            spdlog::error("NavAgent on '{}': setDestination needs a navmesh, and this scene has none",
                          owner_ ? object().path() : std::string("?"));
        }
        return false;
    }
    if (NavWorld* c = crowd()) {
        // A refusal returns before `target_` changes, so an earlier destination stays in force on
        // both sides.
        if (!c->setDestination(id_, target)) return false;
        hasTarget_ = true;
        target_ = target;
        return true;
    }
    if (system_) {
        // Enlisted but not in the crowd: it started, or was put, where no mesh is.
        if (!warnedDestination_) {
            warnedDestination_ = true;
            spdlog::error("NavAgent on '{}': setDestination on an agent that is not on the navmesh",
                          object().path());
        }
        return false;
    }
    // Not started yet, or switched off: kept for when it joins, if the mesh reaches the target.
    if (!s->query()->nearestPoint(target, s->worldSettings().destinationHalfExtents)) return false;
    // The target is kept as asked, not snapped; destination() snaps it on each call until the
    // agent is in the crowd.
    hasTarget_ = true;
    target_ = target;
    return true;
}

Vec3 NavAgent::destination() const {
    if (NavWorld* c = crowd()) {
        if (auto d = c->destination(id_)) return *d;
    }
    if (hasTarget_) {
        if (NavigationSystem* s = findSystem(); s && s->hasNavMesh()) {
            if (auto p = s->query()->nearestPoint(target_, s->worldSettings().destinationHalfExtents)) return *p;
        }
        return target_;
    }
    // Without a destination the agent's own standing point is the answer, or zero when there is no
    // owner to take a position from.
    return owner_ ? footPosition() : Vec3(0);
}

void NavAgent::resetPath() {
    // Cleared in or out of the crowd, otherwise a destination kept for joining would come back.
    hasTarget_ = false;
    if (NavWorld* c = crowd()) c->clearDestination(id_);
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    if (NavWorld* c = crowd()) c->setStopped(id_, stopped);
}

NavPathStatus NavAgent::pathStatus() const {
    if (NavWorld* c = crowd()) return c->pathStatus(id_);
    if (!hasTarget_) return NavPathStatus::None;
    // Live but off the mesh (or in a scene without one), no path can be found; out of the crowd
    // the path is planned when the agent joins.
    return system_ ? NavPathStatus::Failed : NavPathStatus::Pending;
}

bool NavAgent::pathPending() const { return pathStatus() == NavPathStatus::Pending; }

bool NavAgent::hasPath() const {
    const NavPathStatus s = pathStatus();
    return s == NavPathStatus::Complete || s == NavPathStatus::Partial;
}

float NavAgent::remainingDistance() const {
    if (NavWorld* c = crowd()) return c->remainingDistance(id_);
    // Infinity keeps a test such as "less than 1 left" false while a target is kept but no path
    // exists.
    return hasTarget_ ? std::numeric_limits<float>::infinity() : 0.0f;
}

bool NavAgent::hasArrived() const {
    NavWorld* c = crowd();
    return c && c->hasArrived(id_);
}

Vec3 NavAgent::velocity() const {
    NavWorld* c = crowd();
    return c ? c->velocity(id_) : Vec3(0);
}

bool NavAgent::warp(Vec3 position) {
    NavigationSystem* s = findSystem();
    if (!s || !s->hasNavMesh()) return false;
    if (NavWorld* c = crowd()) {
        // The crowd goes first: if it finds no mesh near, the object has not been touched yet.
        if (!c->warp(id_, position)) return false;
        Transform& t = transform();
        // Read back from the crowd because the agent lands on the nearest mesh point, which may
        // differ from `position`.
        written_ = c->position(id_);
        t.setPosition(written_ + Vec3(0, baseOffset_, 0));
        writtenVersion_ = t.poseVersion();
        return true;
    }
    auto on = s->query()->nearestPoint(position, s->worldSettings().placementHalfExtents);
    if (!on) return false;
    // For a switched-off agent this is the whole warp: the object moves, and the agent joins from
    // there later.
    transform().setPosition(*on + Vec3(0, baseOffset_, 0));
    // Enlisted but off the mesh: back on it now.
    if (system_) {
        // Lets a later failure to join be logged again, now that the agent has been placed on the
        // mesh.
        warnedJoin_ = false;
        system_->join(*this, *on);
    }
    return true;
}

void NavAgent::describe(TypeRegistry& registry) {
    // Each property is written through its setter, so the limits hold for those values too: a
    // radius of 0 becomes 0.01.
    registry.component<NavAgent>("NavAgent")
        .property("speed", &NavAgent::speed, &NavAgent::setSpeed)
        .property("acceleration", &NavAgent::acceleration, &NavAgent::setAcceleration)
        .property("angularSpeed", &NavAgent::angularSpeed, &NavAgent::setAngularSpeed)
        .property("stoppingDistance", &NavAgent::stoppingDistance, &NavAgent::setStoppingDistance)
        .property("autoBraking", &NavAgent::autoBraking, &NavAgent::setAutoBraking)
        .property("radius", &NavAgent::radius, &NavAgent::setRadius)
        .property("height", &NavAgent::height, &NavAgent::setHeight)
        .property("baseOffset", &NavAgent::baseOffset, &NavAgent::setBaseOffset)
        .property("avoidanceQuality", &NavAgent::avoidanceQuality, &NavAgent::setAvoidanceQuality)
        .op("stop", &NavAgent::stop)
        .op("resume", &NavAgent::resume)
        .op("setStopped", &NavAgent::setStopped)
        .op("resetPath", &NavAgent::resetPath);
}

}  // namespace cr
