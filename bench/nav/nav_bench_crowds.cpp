/*
 * Sets up two crowds of the same agents, one on Detour directly and one on NavWorld, and keeps
 * both moving. Each constructor draws a start, adds the agent and gives it a goal at once, until
 * kAgents are in. Both seed their Points with 11, so they see the same sequence for as long as
 * they accept and reject the same points. Calls to retargetArrived between updates draw further
 * goals from that sequence.
 */
#include "bench/nav/nav_bench_crowds.h"

#include <DetourNavMesh.h>

#include <chrono>

namespace cr::navbench {

// Points are centred on the origin, so scenario 0 spans -190 to 190 on each axis and any other
// value -30 to 30.
float extentFor(int scenario) { return scenario == 0 ? kCourseSize - 20 : 60.0f; }

NavAgentParams agentParams(int avoidanceQuality) {
    NavAgentParams p;
    p.avoidanceQuality = avoidanceQuality;
    p.radius = 0.4f;
    p.height = 1.0f;
    p.speed = 3.5f;
    p.acceleration = 8.0f;
    p.autoBraking = false;
    return p;
}

double secondsOf(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

RawCrowd::RawCrowd(const NavMesh& mesh, int scenario, int quality) : points_(11), extent_(extentFor(scenario)) {
    crowd_ = dtAllocCrowd();
    // The 512 slots must cover kAgents; addAgent returns -1 once they run out.
    crowd_->init(512, 1.0f, mesh.detour());
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        // Each preset is copied first, so fields not set here keep Detour's values. An agent picks
        // its preset by quality: 2 means 7 divisions, 2 rings and depth 3.
        dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
    query_ = dtAllocNavMeshQuery();
    query_->init(mesh.detour(), 2048);
    const NavAgentParams a = agentParams(quality);
    dtCrowdAgentParams cp{};
    cp.radius = a.radius;
    cp.height = a.height;
    cp.maxAcceleration = a.acceleration;
    cp.maxSpeed = a.speed;
    cp.collisionQueryRange = a.radius * 8;
    cp.pathOptimizationRange = a.radius * 30;
    cp.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    cp.obstacleAvoidanceType = static_cast<unsigned char>(a.avoidanceQuality);
    cp.separationWeight = 2;
    while (static_cast<int>(agents_.size()) < kAgents) {
        dtPolyRef ref;
        glm::vec3 at;
        if (!snap(points_.next(extent_), ref, at)) continue;
        const int idx = crowd_->addAgent(&at.x, &cp);
        if (idx < 0) break;
        agents_.push_back({idx, {}});
        retarget(agents_.back());
    }
}

RawCrowd::~RawCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

void RawCrowd::retargetArrived() {
    for (auto& a : agents_) {
        const dtCrowdAgent* ag = crowd_->getAgent(a.idx);
        const float dx = ag->npos[0] - a.goal.x, dz = ag->npos[2] - a.goal.z;
        // Arrival is within 0.5 units on the ground plane, height ignored: offsets of 0.3 and 0.3
        // give 0.18, under 0.25.
        if (dx * dx + dz * dz < 0.25f || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) retarget(a);
    }
}

bool RawCrowd::snap(const glm::vec3& p, dtPolyRef& ref, glm::vec3& out) {
    const float ext[3] = {2, 4, 2};
    // findNearestPoly also succeeds when the search box holds no polygon and then gives ref 0,
    // hence the second test.
    return dtStatusSucceed(query_->findNearestPoly(&p.x, ext, &filter_, &ref, &out.x)) && ref;
}

void RawCrowd::retarget(Agent& a) {
    dtPolyRef ref = 0;
    // Draws until a point lands on the mesh, so the goal and its polygon are valid together.
    while (!snap(points_.next(extent_), ref, a.goal)) {}
    crowd_->requestMoveTarget(a.idx, ref, &a.goal.x);
}

WorldCrowd::WorldCrowd(std::shared_ptr<NavMesh> mesh, int scenario, int quality)
    : world_(std::move(mesh)), points_(11), extent_(extentFor(scenario)) {
    while (static_cast<int>(ids_.size()) < kAgents) {
        const NavAgentId id = world_.addAgent(points_.next(extent_), agentParams(quality));
        if (id == kNoNavAgent) continue;
        ids_.push_back(id);
        retarget(id);
    }
}

void WorldCrowd::retargetArrived() {
    for (NavAgentId id : ids_)
        if (world_.hasArrived(id) || world_.pathStatus(id) == NavPathStatus::Failed) retarget(id);
}

void WorldCrowd::retarget(NavAgentId id) {
    while (!world_.setDestination(id, points_.next(extent_))) {}
}

}  // namespace cr::navbench
