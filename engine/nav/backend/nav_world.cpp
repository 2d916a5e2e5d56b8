/*
 * Moves agents over a navmesh with Detour's crowd and adds what the crowd does not keep: stable
 * ids, destinations, arrival, stopping and facing. Each agent has a slot with the same index as
 * its crowd agent. A destination is snapped to the mesh and requested from the crowd; update()
 * then prepares agents, steps the crowd, and looks for arrivals and turns the agents. Agents
 * without auto braking leave the crowd's path following near the end and are driven by a velocity
 * along copied corners. The slot flags and the crowd's move target must change together.
 */
#include "engine/nav/backend/nav_world.h"

#include "engine/nav/backend/nav_facing.h"
#include "engine/nav/backend/nav_polyline.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace cr {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the slot keeps polygon ids as unsigned int");

namespace {

// Below this ground speed (world units/second), or a tenth of the agent's own speed, the facing is
// left alone, so an agent standing still or creeping does not spin on the jitter of its steering.
constexpr float kMinTurnSpeed = 0.05f;
constexpr float kTurnSpeedShare = 0.1f;
// A corner of the final stretch counts as reached this close (world units).
constexpr float kCornerReach = 0.05f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kStraightPathMax = 256;

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// Clears the desired, the adjusted and the actual velocity, so none of them carries movement into
// the next crowd step.
void zeroVelocity(dtCrowdAgent* ag) {
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
}

dtCrowdAgentParams crowdParams(const NavAgentParams& p, bool stopped) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    // Stopping is a top speed of 0, so the crowd keeps the target and the path and the agent can
    // go on from where it stands.
    c.maxSpeed = stopped ? 0.0f : p.speed;
    // Neighbours and walls within 8 radii are steered around: far enough at running speeds, and
    // the query is a good part of the crowd's cost.
    c.collisionQueryRange = p.radius * 8.0f;
    c.pathOptimizationRange = p.radius * 30.0f;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // The value picks one of the four presets the NavWorld constructor sets up, so it is held
    // within 0..3.
    c.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(p.avoidanceQuality, 0, 3));
    c.separationWeight = 2.0f;
    c.queryFilterType = 0;
    c.userData = nullptr;
    return c;
}

// The crowd is following a complete path whose end is among its next corners.
bool endInSight(const dtCrowdAgent* ag) {
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return false;
    if (ag->ncorners == 0) return true;  // corners this close to the end are pruned away
    return (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

// Ground-plane distance along the crowd's corners to the end of its path.
float leftAlongCorners(const dtCrowdAgent* ag) {
    const glm::vec3 pos = vec(ag->npos);
    // With no corners left the rest is a straight line to the corridor's target.
    if (ag->ncorners == 0) return planarDistance(pos, vec(ag->corridor.getTarget()));
    return polylineLength(pos, ag->cornerVerts, ag->ncorners, true);
}

// Packs the generation into the high 16 bits and the slot index into the low 16: generation 3 and
// index 5 give 196613. resolve() takes them apart again.
NavAgentId makeId(int idx, std::uint16_t generation) {
    return (static_cast<NavAgentId>(generation) << 16) | static_cast<NavAgentId>(idx);
}

}  // namespace

NavWorld::NavWorld(std::shared_ptr<NavMesh> mesh, const NavWorldSettings& settings)
    : mesh_(std::move(mesh)), settings_(settings) {
    if (!mesh_) throw std::invalid_argument("NavWorld needs a navmesh");
    // The slot index has only 16 bits in an id.
    if (settings_.maxAgents < 1 || settings_.maxAgents > 65535)
        throw std::invalid_argument("NavWorld maxAgents must be within 1..65535");
    // Negated comparisons turn away NaN as well as zero and negative values.
    if (!(settings_.maxAgentRadius > 0) || !(settings_.arrivalTolerance > 0))
        throw std::invalid_argument("NavWorld maxAgentRadius and arrivalTolerance must be > 0");
    query_ = std::make_unique<NavQuery>(mesh_);
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, mesh_->detour())) {
        // The destructor does not run when the constructor throws, so the crowd is freed by hand;
        // the query frees itself.
        dtFreeCrowd(crowd_);
        throw std::runtime_error("NavWorld could not set up its crowd");
    }
    // Four steering qualities, cheapest first.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        // Starts from Detour's own preset and changes only the velocity bias and the sampling
        // pattern.
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    // Crowd indices are used directly as slot indices, so there must be one slot for each possible
    // agent.
    slots_.resize(static_cast<std::size_t>(settings_.maxAgents));
}

NavWorld::~NavWorld() { dtFreeCrowd(crowd_); }

// Gives the slot of an id, or null when the index is out of range, the slot is empty, or the
// generation differs because the slot has been freed since the id was made.
NavWorld::Slot* NavWorld::resolve(NavAgentId id) {
    const std::size_t idx = id & 0xffffu;
    if (idx >= slots_.size()) return nullptr;
    Slot& s = slots_[idx];
    if (!s.live || s.generation != (id >> 16)) return nullptr;
    return &s;
}

const NavWorld::Slot* NavWorld::resolve(NavAgentId id) const {
    return const_cast<NavWorld*>(this)->resolve(id);
}

bool NavWorld::contains(NavAgentId id) const { return resolve(id) != nullptr; }

NavAgentId NavWorld::addAgent(const glm::vec3& position, const NavAgentParams& params,
                              float yawDegrees) {
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (dtStatusFailed(query_->detour()->findNearestPoly(&position.x, &settings_.placementHalfExtents.x,
                                                         &query_->filter(), &ref, &onMesh.x)) ||
        ref == 0)
        return kNoNavAgent;
    const dtCrowdAgentParams cp = crowdParams(params, false);
    const int idx = crowd_->addAgent(&onMesh.x, &cp);
    // The crowd has no free agent left.
    if (idx < 0) return kNoNavAgent;
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    // The generation must outlive the reset of the slot, or ids of an earlier agent in it could
    // match the new one. Everything else starts afresh.
    const std::uint16_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.live = true;
    s.params = params;
    s.yaw = wrapYaw(yawDegrees);
    ++live_;
    return makeId(idx, generation);
}

bool NavWorld::removeAgent(NavAgentId id) {
    Slot* s = resolve(id);
    if (!s) return false;
    const int idx = static_cast<int>(id & 0xffffu);
    crowd_->removeAgent(idx);
    s->live = false;
    // Raising the generation makes the ids handed out for this slot stale. After 65535 it goes on
    // at 1, skipping 0.
    s->generation = static_cast<std::uint16_t>(s->generation == 0xffff ? 1 : s->generation + 1);
    --live_;
    return true;
}

float NavWorld::stopRange(const Slot& s) const {
    return std::max(s.params.stoppingDistance, settings_.arrivalTolerance);
}

// Sends the whole parameter set with the stopped flag worked in, so changing the speed of a
// stopped agent does not set it moving.
void NavWorld::pushParams(int idx) {
    const Slot& s = slots_[static_cast<std::size_t>(idx)];
    const dtCrowdAgentParams cp = crowdParams(s.params, s.stopped);
    crowd_->updateAgentParameters(idx, &cp);
}

// Tells whether a straight walk from the agent to `to` meets no wall. It starts at the first
// polygon of the agent's corridor, where the agent stands; the visited polygons are not used.
bool NavWorld::lineIsClear(int idx, const glm::vec3& to) const {
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    float t = 0;
    float normal[3];
    dtPolyRef visited[32];
    int nvisited = 0;
    const dtStatus st = query_->detour()->raycast(ag->corridor.getFirstPoly(), ag->npos, &to.x,
                                                  &query_->filter(), &t, normal, visited, &nvisited, 32);
    return dtStatusSucceed(st) && t == FLT_MAX;
}

// Snaps the target to the mesh and starts the agent toward it. When nothing is found near the
// target it returns false and the earlier destination stays in force.
bool NavWorld::setDestination(NavAgentId id, const glm::vec3& target) {
    Slot* s = resolve(id);
    if (!s) return false;
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (dtStatusFailed(query_->detour()->findNearestPoly(&target.x, &settings_.destinationHalfExtents.x,
                                                         &query_->filter(), &ref, &onMesh.x)) ||
        ref == 0)
        return false;
    const int idx = static_cast<int>(id & 0xffffu);
    // The same point again (a target set every frame that has not moved) keeps the path and any
    // arrival, instead of planning anew and creeping toward the point each frame.
    if (s->hasDestination && s->destRef == ref && glm::distance(s->destination, onMesh) < 1e-4f &&
        pathStatus(id) != NavPathStatus::Failed)
        return true;
    // The same point also gets here when its last path failed, so setting it again tries once
    // more.
    s->destination = onMesh;
    s->destRef = ref;
    s->hasDestination = true;
    applyDestination(idx);
    return true;
}

// Starts the slot toward its stored destination, or marks it arrived at once. setDestination(),
// warp() and the walk back in update() share it, so the cached distance and both progress flags
// are cleared first.
void NavWorld::applyDestination(int idx) {
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    s.cacheStamp = 0;
    s.finalApproach = false;
    s.arrived = false;
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    const glm::vec3 pos = vec(ag->npos);
    // Being near in the ground plane is not enough: the height check rules out a point on another
    // floor, and the clear line rules out one behind a wall.
    if (planarDistance(pos, s.destination) <= stopRange(s) &&
        std::abs(pos.y - s.destination.y) < s.params.height && lineIsClear(idx, s.destination)) {
        arrive(idx);
        return;
    }
    crowd_->requestMoveTarget(idx, s.destRef, &s.destination.x);
}

// Halts the agent on the spot and drops the crowd's target. The destination is kept, so update()
// can walk the agent back if it is pushed away and remainingDistance() still has a point to
// measure to.
void NavWorld::arrive(int idx) {
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    zeroVelocity(ag);
    crowd_->resetMoveTarget(idx);
    s.arrived = true;
    s.finalApproach = false;
    s.cacheStamp = 0;
}

void NavWorld::clearDestination(NavAgentId id) {
    Slot* s = resolve(id);
    if (!s) return;
    // Only the target is dropped; unlike arrive(), this does not zero the actual velocity.
    crowd_->resetMoveTarget(static_cast<int>(id & 0xffffu));
    s->hasDestination = false;
    s->arrived = false;
    s->finalApproach = false;
    s->cacheStamp = 0;
}

std::optional<glm::vec3> NavWorld::destination(NavAgentId id) const {
    const Slot* s = resolve(id);
    if (!s || !s->hasDestination) return std::nullopt;
    return s->destination;
}

void NavWorld::setStopped(NavAgentId id, bool stopped) {
    Slot* s = resolve(id);
    if (!s || s->stopped == stopped) return;
    s->stopped = stopped;
    pushParams(static_cast<int>(id & 0xffffu));
}

bool NavWorld::isStopped(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s && s->stopped;
}

NavPathStatus NavWorld::pathStatus(NavAgentId id) const {
    const Slot* s = resolve(id);
    if (!s || !s->hasDestination) return NavPathStatus::None;
    // These flags come before the crowd's state: arrive() has reset the target and the final
    // approach replaces it with a velocity, so the crowd no longer reports a valid path.
    if (s->arrived || s->finalApproach) return NavPathStatus::Complete;
    const dtCrowdAgent* ag = crowd_->getAgent(static_cast<int>(id & 0xffffu));
    switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return NavPathStatus::Pending;
    case DT_CROWDAGENT_TARGET_VALID: return ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    case DT_CROWDAGENT_TARGET_FAILED: return NavPathStatus::Failed;
    default: return NavPathStatus::None;
    }
}

bool NavWorld::pathPending(NavAgentId id) const { return pathStatus(id) == NavPathStatus::Pending; }

bool NavWorld::hasArrived(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s && s->arrived;
}

// Computes the distance at most once per update while the course stays the same. The cache holds
// while its stamp equals the world's; changes of course set the stamp to 0, which update() never
// leaves in stamp_.
float NavWorld::remainingDistance(NavAgentId id) const {
    const Slot* s = resolve(id);
    if (!s || !s->hasDestination) return 0;
    if (s->cacheStamp != stamp_) {
        s->cachedRemaining = computeRemaining(static_cast<int>(id & 0xffffu));
        s->cacheStamp = stamp_;
    }
    return s->cachedRemaining;
}

float NavWorld::computeRemaining(int idx) const {
    const Slot& s = slots_[static_cast<std::size_t>(idx)];
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    const glm::vec3 pos = vec(ag->npos);
    if (s.arrived) {
        // The crowd's target is gone after arrival, so a new path is searched. The straight
        // distance stands in when that path is not complete.
        NavPath p = query_->findPath(pos, s.destination);
        return p.complete ? p.length : glm::distance(pos, s.destination);
    }
    if (s.finalApproach) return polylineLength(pos, s.approach, s.approachCount, false);
    // While a path is pending or has failed the length is unknown, and infinity keeps callers from
    // taking it for a short way.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kInfinity;
    float verts[kStraightPathMax * 3];
    int n = 0;
    const dtPathCorridor& c = ag->corridor;
    // Straightens the whole corridor, as the agent's own corner list holds only the next few
    // corners.
    if (dtStatusFailed(query_->detour()->findStraightPath(c.getPos(), c.getTarget(), c.getPath(),
                                                          c.getPathCount(), verts, nullptr, nullptr,
                                                          &n, kStraightPathMax, 0)))
        return kInfinity;
    float length = polylineLength(pos, verts, n, false);
    // A path cut short by the buffer still has its end to go.
    const glm::vec3 end = n > 0 ? vec(&verts[3 * (n - 1)]) : pos;
    // This adds 0 when the last corner is already the corridor's target.
    length += glm::distance(end, vec(c.getTarget()));
    // A partial path ends short of the destination, so the straight gap is added; 5 units of path
    // and a gap of 3 give 8.
    if (ag->partial) length += glm::distance(vec(c.getTarget()), s.destination);
    return length;
}

glm::vec3 NavWorld::position(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s ? vec(crowd_->getAgent(static_cast<int>(id & 0xffffu))->npos) : glm::vec3(0);
}

glm::vec3 NavWorld::velocity(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s ? vec(crowd_->getAgent(static_cast<int>(id & 0xffffu))->vel) : glm::vec3(0);
}

glm::vec3 NavWorld::desiredVelocity(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s ? vec(crowd_->getAgent(static_cast<int>(id & 0xffffu))->dvel) : glm::vec3(0);
}

float NavWorld::yaw(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s ? s->yaw : 0.0f;
}

void NavWorld::setYaw(NavAgentId id, float degrees) {
    if (Slot* s = resolve(id)) s->yaw = wrapYaw(degrees);
}

// Puts the agent at the nearest mesh point while its id, parameters and yaw stay. When no polygon
// is near, it returns false before anything has changed.
bool NavWorld::warp(NavAgentId id, const glm::vec3& position) {
    Slot* s = resolve(id);
    if (!s) return false;
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (dtStatusFailed(query_->detour()->findNearestPoly(&position.x, &settings_.placementHalfExtents.x,
                                                         &query_->filter(), &ref, &onMesh.x)) ||
        ref == 0)
        return false;
    const int idx = static_cast<int>(id & 0xffffu);
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    // What the crowd does for a new agent, without giving up the slot.
    ag->corridor.reset(ref, &onMesh.x);
    // Neighbours, corners and the local boundary were gathered at the old place and would steer
    // the agent wrongly at the new one.
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    zeroVelocity(ag);
    dtVset(ag->disp, 0, 0, 0);
    dtVcopy(ag->npos, &onMesh.x);
    // update() passes over agents in another state when it steers them, so the agent is put back
    // to walking.
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    s->cacheStamp = 0;
    // The old path starts at the old place, so the destination is applied anew; the agent may
    // count as arrived at once.
    if (s->hasDestination) {
        applyDestination(idx);
    } else {
        crowd_->resetMoveTarget(idx);
        s->finalApproach = false;
        s->arrived = false;
    }
    return true;
}

NavAgentParams NavWorld::params(NavAgentId id) const {
    const Slot* s = resolve(id);
    return s ? s->params : NavAgentParams{};
}

void NavWorld::setParams(NavAgentId id, const NavAgentParams& params) {
    Slot* s = resolve(id);
    if (!s) return;
    // Must be read before the new parameters overwrite the old ones.
    const bool brakingOn = params.autoBraking && !s->params.autoBraking;
    s->params = params;
    const int idx = static_cast<int>(id & 0xffffu);
    pushParams(idx);
    // The final approach runs at full speed, so an agent that should now brake goes back to the
    // crowd's path following.
    if (brakingOn && s->finalApproach) leaveFinalApproach(idx);
}

void NavWorld::setSpeed(NavAgentId id, float speed) {
    Slot* s = resolve(id);
    if (!s || s->params.speed == speed) return;
    s->params.speed = speed;
    pushParams(static_cast<int>(id & 0xffffu));
}

void NavWorld::setStoppingDistance(NavAgentId id, float distance) {
    // Nothing is sent to the crowd: only stopRange() reads this value, and it does so afresh each
    // time.
    if (Slot* s = resolve(id)) s->params.stoppingDistance = distance;
}

void NavWorld::setAutoBraking(NavAgentId id, bool on) {
    Slot* s = resolve(id);
    if (!s || s->params.autoBraking == on) return;
    NavAgentParams p = s->params;
    p.autoBraking = on;
    // Goes through setParams() so that switching braking on also ends a running final approach.
    setParams(id, p);
}

// Copies the rest of the path into the slot, because the velocity requests that follow take the
// place of the crowd's move target. Without corners the corridor's target becomes the only one.
// The caller must have seen the end of the path in sight.
void NavWorld::enterFinalApproach(int idx) {
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    if (ag->ncorners == 0) {
        s.approachCount = 1;
        std::memcpy(s.approach, ag->corridor.getTarget(), sizeof(float) * 3);
    } else {
        s.approachCount = ag->ncorners;
        std::memcpy(s.approach, ag->cornerVerts, sizeof(float) * 3 * ag->ncorners);
    }
    s.finalApproach = true;
    s.cacheStamp = 0;
}

// Hands the agent back to the crowd with a fresh request for the stored destination.
void NavWorld::leaveFinalApproach(int idx) {
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    s.finalApproach = false;
    s.cacheStamp = 0;
    crowd_->requestMoveTarget(idx, s.destRef, &s.destination.x);
}

// Aims the agent at the next copied corner at its full speed. It runs before the crowd step, as
// the velocity has to be renewed while the agent moves; the last corner is never dropped.
void NavWorld::steerFinalApproach(int idx) {
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    const glm::vec3 pos = vec(ag->npos);
    // Drop corners that are reached or already behind the agent.
    while (s.approachCount > 1) {
        const glm::vec3 c0 = vec(s.approach), c1 = vec(s.approach + 3);
        // A negative product means the corner lies behind: with the agent at x = 5 and corners at
        // x = 4 and x = 8, ahead is -1 and next is 4, giving -4, so the first corner goes.
        const glm::vec2 ahead(c0.x - pos.x, c0.z - pos.z), next(c1.x - c0.x, c1.z - c0.z);
        if (planarDistance(pos, c0) > kCornerReach && glm::dot(ahead, next) > 0) break;
        std::memmove(s.approach, s.approach + 3, sizeof(float) * 3 * (s.approachCount - 1));
        --s.approachCount;
    }
    // Kept so that checkFinalApproach() can look at the whole step just made, not only at where it
    // ended.
    s.approachFrom = pos;
    const glm::vec3 corner = vec(s.approach);
    glm::vec3 dir(corner.x - pos.x, 0, corner.z - pos.z);
    const float len = glm::length(dir);
    const float speed = s.stopped ? 0.0f : s.params.speed;
    // The length test avoids dividing by zero when the agent stands on the corner.
    const glm::vec3 v = len > 1e-6f ? dir * (speed / len) : glm::vec3(0);
    crowd_->requestMoveVelocity(idx, &v.x);
}

// Looks, after the crowd step, whether the agent has arrived, has passed its goal or was pushed
// away. The limit for being pushed away grows with the agent: a radius of 0.5 gives 4 * 0.5 + 1 =
// 3 units left, beyond which the path is requested again.
void NavWorld::checkFinalApproach(int idx) {
    Slot& s = slots_[static_cast<std::size_t>(idx)];
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    const glm::vec3 pos = vec(ag->npos);
    const float range = stopRange(s);
    const float left = polylineLength(pos, s.approach, s.approachCount, true);
    if (left <= range) {
        arrive(idx);
        return;
    }
    // Only the last corner is the goal; passing an earlier one is part of the way.
    if (s.approachCount == 1) {
        // At full speed the last step can pass the destination: stop where the step came
        // nearest to it.
        const glm::vec3 goal = vec(s.approach);
        float along = 0;
        // With a range of 0.1, a step from x = 0 to x = 3 past a goal at x = 2 ends 1 away, yet
        // its distance to the goal is 0. `along` is then 2/3, which puts the agent back at x = 2.
        if (planarDistanceToSegment(goal, s.approachFrom, pos, &along) <= range) {
            const glm::vec3 back = s.approachFrom + (pos - s.approachFrom) * along;
            // The corridor is moved first and the agent takes its position from it, so the two
            // agree on the polygon below the agent.
            ag->corridor.movePosition(&back.x, query_->detour(), &query_->filter());
            dtVcopy(ag->npos, ag->corridor.getPos());
            arrive(idx);
            return;
        }
    }
    // Pushed well off the last stretch: plan the path again.
    if (left > 4.0f * s.params.radius + 1.0f) leaveFinalApproach(idx);
}

// Advances all agents by `dt` seconds. Targets and velocities are set before the crowd step,
// because the step uses them; arrival and facing come after it, because they depend on where and
// how fast the agents moved.
void NavWorld::update(float dt) {
    // A zero, negative or NaN step changes nothing, not even the stamp, so cached distances stay
    // valid.
    if (!(dt > 0)) return;
    ++stamp_;
    // 0 marks an empty cache in the slots, so the counter skips it when it wraps.
    if (stamp_ == 0) stamp_ = 1;
    const int n = static_cast<int>(slots_.size());
    for (int i = 0; i < n; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (!s.live || !s.hasDestination) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        // The extra half radius keeps an agent on the edge of its stop range from setting off
        // again at each small nudge.
        if (s.arrived) {
            // Pushed away from where it stopped: walk back.
            if (!s.stopped && planarDistance(vec(ag->npos), s.destination) >
                                  stopRange(s) + 0.5f * s.params.radius)
                applyDestination(i);
            continue;
        }
        // The crowd slows an agent within two radii of its path's end, so one that should not
        // brake is taken over a step earlier. With radius 0.5, speed 6 and a step of 1/60 that is
        // below 1.0 + 0.1 = 1.1 units.
        if (!s.finalApproach && !s.params.autoBraking && endInSight(ag) &&
            planarDistance(vec(ag->npos), vec(ag->corridor.getTarget())) <
                2.0f * s.params.radius + s.params.speed * dt)
            enterFinalApproach(i);
        if (s.finalApproach) steerFinalApproach(i);
    }

    crowd_->update(dt, nullptr);

    for (int i = 0; i < n; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        if (!s.live) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        // Agents on the final approach have their own check, as the crowd's target state and
        // corners no longer describe their path.
        if (s.hasDestination && !s.arrived) {
            if (s.finalApproach) checkFinalApproach(i);
            else if (endInSight(ag) && leftAlongCorners(ag) <= stopRange(s)) arrive(i);
        }
        // An angular speed of 0 leaves the facing to setYaw().
        if (s.params.angularSpeed > 0) {
            const float vx = ag->vel[0], vz = ag->vel[2];
            // An agent with speed 6 turns only above 0.6 units per second; at speed 0.2 the share
            // would be 0.02, so the fixed 0.05 applies.
            const float minSpeed = std::max(kMinTurnSpeed, kTurnSpeedShare * s.params.speed);
            // Squares are compared to spare the root. The turn is limited by time: 120 degrees per
            // second over 0.05 seconds allows 6 degrees.
            if (vx * vx + vz * vz > minSpeed * minSpeed)
                s.yaw = turnYawToward(s.yaw, yawOf(glm::vec3(vx, 0, vz)), s.params.angularSpeed * dt);
        }
    }
}

}  // namespace cr
