/*
 * Keeps a navmesh, the crowd built on it and the list of enlisted agents in step. A scene load
 * bakes a mesh, and setNavMesh then rebuilds the crowd and lets the agents join it. Each step
 * takes hand-made moves into the crowd, advances it, then writes poses back to the objects. An
 * agent remembers the pose last exchanged with the crowd, which is how a hand-made move is told
 * from the system's own writes. An agent may be enlisted without being in the crowd; its id is
 * then kNoNavAgent.
 */
#include "engine/nav/navigation_system.h"

#include "engine/core/world.h"
#include "engine/nav/backend/nav_cache.h"
#include "engine/nav/backend/nav_facing.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_scene_input.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <stdexcept>

namespace cr {

namespace {

// A hand-made move shorter than this (world units) is rounding in the transform, not a move.
constexpr float kMoveEpsilon = 1e-4f;
// A hand-made turn smaller than this (degrees) is rounding too.
constexpr float kTurnEpsilon = 0.01f;

// Holds the heading alone, so writing it to an object drops any pitch or roll.
Quat yawRotation(float yawDegrees) { return angleAxis(yawDegrees, kUp); }

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // Agents outlive the system when the world goes after it; they must not call back.
    for (NavAgent* a : agents_) {
        a->system_ = nullptr;
        a->id_ = kNoNavAgent;
    }
}

// --- meshes ------------------------------------------------------------------------------------

void NavigationSystem::sceneLoaded(World& world, const Scene& scene) {
    params_ = pendingParams_.value_or(NavBakeParams{});
    // Cleared once used, so a following scene without the section gets the defaults and not these
    // values.
    pendingParams_.reset();
    // Agents that survive the load keep their tuning and stop, but a goal in the old scene means
    // nothing in the new one.
    for (NavAgent* a : agents_) a->hasTarget_ = false;
    // A scene with no surfaces also returns false, but with attempted unset, so it logs no error.
    if (!rebake(world) && report_.attempted)
        spdlog::error("navigation: scene '{}' has no navmesh: {}", scene.name, report_.error);
}

bool NavigationSystem::rebake(World& world) {
    NavSceneInput scene = gatherNavSceneInput(world);
    for (const std::string& s : scene.skipped) spdlog::error("navigation: {} (left out of the bake)", s);
    report_ = NavBakeReport{};
    report_.surfaces = scene.surfaces;
    report_.obstacles = scene.obstacles;
    if (scene.surfaces == 0) {
        setNavMesh(nullptr);
        return false;
    }
    report_.attempted = true;
    NavCacheOptions options;
    options.minBakeMillisecondsToStore = cacheThresholdMs_;
    NavBakeOrLoadResult r = bakeOrLoad(scene.input, params_, cacheDir_, options);
    report_.loadedFromCache = r.loadedFromCache;
    report_.storedToCache = r.storedToCache;
    report_.milliseconds = r.milliseconds;
    report_.hash = r.hash;
    report_.cacheFile = r.cacheFile;
    report_.error = r.error;
    if (!r.mesh) {
        // Gives the report a reason even when the bake named none, since sceneLoaded logs this
        // text.
        if (report_.error.empty()) report_.error = "the bake gave no mesh";
        setNavMesh(nullptr);
        return false;
    }
    report_.ok = true;
    // Read before the mesh is moved into setNavMesh, which leaves r.mesh null.
    report_.polygons = r.mesh->polygonCount();
    spdlog::info("navigation: {} polygons from {} surfaces and {} obstacles, {} in {:.1f} ms", report_.polygons,
                 report_.surfaces, report_.obstacles,
                 r.loadedFromCache ? "read from the cache" : (r.storedToCache ? "baked and cached" : "baked"),
                 r.milliseconds);
    setNavMesh(std::move(r.mesh));
    return true;
}

void NavigationSystem::setNavMesh(std::shared_ptr<NavMesh> mesh) {
    // Every agent leaves the old crowd before it goes, then joins the new one where its object
    // stands, keeping its destination and stop.
    for (NavAgent* a : agents_) a->id_ = kNoNavAgent;
    crowd_.reset();
    mesh_ = std::move(mesh);
    debugLines_.clear();
    debugLinesValid_ = false;
    if (mesh_) {
        try {
            crowd_ = std::make_unique<NavWorld>(mesh_, worldSettings_);
        } catch (const std::exception& e) {
            spdlog::error("navigation: the crowd could not be set up: {}", e.what());
            // Mesh and crowd are dropped together, so a mesh is never kept without a crowd to walk
            // it. The agents stay enlisted with no id.
            mesh_.reset();
            return;
        }
    }
    for (NavAgent* a : agents_) {
        // Lets each agent warn once more for the new mesh. Without a mesh, join returns before it
        // warns.
        a->warnedJoin_ = false;
        join(*a, a->footPosition());
    }
}

const std::vector<NavDebugLine>& NavigationSystem::debugLines() const {
    // A flag, not an emptiness test, because an empty list is also a valid cached result.
    if (!debugLinesValid_) {
        debugLines_ = mesh_ ? navMeshDebugLines(*mesh_) : std::vector<NavDebugLine>{};
        debugLinesValid_ = true;
    }
    return debugLines_;
}

std::vector<NavDebugLine> NavigationSystem::debugLines(const NavDebugStyle& style) const {
    return mesh_ ? navMeshDebugLines(*mesh_, style) : std::vector<NavDebugLine>{};
}

// --- agents ------------------------------------------------------------------------------------

void NavigationSystem::enlist(NavAgent& a) {
    if (a.system_ == this) return;
    a.system_ = this;
    // The index lets discharge remove the agent without searching the list.
    a.slot_ = agents_.size();
    agents_.push_back(&a);
    join(a, a.footPosition());
}

void NavigationSystem::discharge(NavAgent& a) {
    if (a.system_ != this) return;
    leave(a);
    const std::size_t i = a.slot_;
    if (i < agents_.size() && agents_[i] == &a) {
        // The last agent fills the gap and takes over its slot: discharging A from [A, B, C]
        // leaves [C, B] with C at slot 0. List order is therefore not stable.
        agents_[i] = agents_.back();
        agents_[i]->slot_ = i;
        agents_.pop_back();
    }
    a.system_ = nullptr;
}

bool NavigationSystem::join(NavAgent& a, const Vec3& foot) {
    // Already being in the crowd counts as success; having no crowd is a quiet failure.
    if (!crowd_ || a.id_ != kNoNavAgent) return a.id_ != kNoNavAgent;
    Transform& t = a.transform();
    const float yaw = yawOf(t.forward());
    const NavAgentId id = crowd_->addAgent(foot, a.params_, yaw);
    if (id == kNoNavAgent) {
        if (!a.warnedJoin_) {
            a.warnedJoin_ = true;
            if (crowd_->agentCount() >= crowd_->capacity())
                spdlog::warn("NavAgent on '{}': the crowd is full ({} agents); it stays where it is", a.object().path(),
                             crowd_->capacity());
            else
                spdlog::warn("NavAgent on '{}': no navmesh near ({:.2f}, {:.2f}, {:.2f}); it stays where it is",
                             a.object().path(), foot.x, foot.y, foot.z);
        }
        return false;
    }
    a.id_ = id;
    if (a.stopped_) crowd_->setStopped(id, true);
    // A destination the new crowd refuses is forgotten, so the flag does not claim a goal the
    // crowd lacks.
    if (a.hasTarget_ && !crowd_->setDestination(id, a.target_)) a.hasTarget_ = false;
    // Snapped onto the mesh: the object stands where the agent does.
    const Vec3 on = crowd_->position(id);
    // With the floor at y = 2 and an offset of 0.5 the object stands at 2.5; syncHandMoves
    // subtracts the offset again to find the foot.
    t.setPosition(on + Vec3(0, a.baseOffset_, 0));
    a.written_ = on;
    a.writtenYaw_ = crowd_->yaw(id);
    // Taken after the write above, so the system's own move is not mistaken for a hand-made one in
    // the next step.
    a.writtenVersion_ = t.poseVersion();
    return true;
}

void NavigationSystem::leave(NavAgent& a) {
    if (a.id_ == kNoNavAgent) return;
    if (crowd_) crowd_->removeAgent(a.id_);
    a.id_ = kNoNavAgent;
}

void NavigationSystem::syncHandMoves() {
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        a.keepBodyHeld();
        if (a.id_ == kNoNavAgent) continue;
        Transform& t = a.transform();
        const std::uint64_t version = t.poseVersion();
        if (version == a.writtenVersion_) continue;
        const Vec3 foot = t.position() - Vec3(0, a.baseOffset_, 0);
        // Measured from the last crowd position, not the last seen pose, so tiny moves add up: on
        // a standing agent two of 0.00006 the same way make 0.00012 and pass the limit.
        if (glm::distance(foot, a.written_) > kMoveEpsilon) {
            if (crowd_->warp(a.id_, foot)) {
                a.written_ = crowd_->position(a.id_);
            } else {
                // Put where no mesh is: it leaves the crowd and stays where it was put.
                spdlog::warn("NavAgent on '{}': moved off the navmesh to ({:.2f}, {:.2f}, {:.2f}); it stays there",
                             a.object().path(), foot.x, foot.y, foot.z);
                // Leaves the crowd but not agents_, so the loop's indices stay valid.
                leave(a);
                continue;
            }
        }
        const float yaw = yawOf(t.forward());
        if (std::abs(wrapYaw(yaw - a.writtenYaw_)) > kTurnEpsilon) {
            crowd_->setYaw(a.id_, yaw);
            a.writtenYaw_ = crowd_->yaw(a.id_);
        }
        // Recorded even when the change was below both limits, so the same pose is not examined
        // again.
        a.writtenVersion_ = version;
    }
}

void NavigationSystem::writePoses() {
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& a = *agents_[i];
        if (a.id_ == kNoNavAgent) continue;
        const Vec3 p = crowd_->position(a.id_);
        const float yaw = crowd_->yaw(a.id_);
        // Exact comparison works because written_ always holds a value the crowd itself returned;
        // a standing agent's transform is left alone.
        const bool moved = p != a.written_;
        const bool turned = yaw != a.writtenYaw_;
        if (!moved && !turned) continue;
        Transform& t = a.transform();
        const Vec3 at = p + Vec3(0, a.baseOffset_, 0);
        // The facing is written only when it changes, so a model's own tilt survives standing.
        if (turned) t.setPositionAndRotation(at, yawRotation(yaw));
        else t.setPosition(at);
        a.written_ = p;
        a.writtenYaw_ = yaw;
        a.writtenVersion_ = t.poseVersion();
    }
}

void NavigationSystem::navStep(World&, float dt) {
    if (!crowd_) return;
    syncHandMoves();
    // Hand-made moves go in first so the crowd advances from the new places. At zero dt they are
    // still taken in and poses still written.
    if (dt > 0) crowd_->update(dt);
    writePoses();
}

}  // namespace cr
