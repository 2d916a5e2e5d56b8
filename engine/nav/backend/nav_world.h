#pragma once
// A crowd of navigation agents walking one navmesh: destinations, paths, steering around each
// other, arrival and facing. Agents are plain ids with world positions (left-handed, Y up), so a
// scene component can wrap one agent each. Main thread only; `update` is the frame's crowd step.
#include "engine/nav/backend/nav_mesh.h"
#include "engine/nav/backend/nav_query.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class dtCrowd;

namespace cr {

/// Names one agent of one world. Ids of removed agents are never handed out again for that slot's
/// next occupant, so a stale id reads as unknown rather than as someone else's agent.
using NavAgentId = std::uint32_t;
inline constexpr NavAgentId kNoNavAgent = 0;

struct NavAgentParams {
    /// Body radius for steering around other agents, world units. Limit: > 0. Clearance from walls
    /// comes from the bake's agentRadius.
    float radius = 0.4f;
    /// Body height, world units. Limit: > 0.
    float height = 1.0f;
    /// Top speed along the path, world units/second. Limit: >= 0.
    float speed = 3.5f;
    /// Largest change of velocity, world units/second². Limit: > 0.
    float acceleration = 8.0f;
    /// How fast the facing turns toward the velocity, degrees/second. Limit: >= 0; 0 keeps the
    /// facing as it is. Below a tenth of `speed` (and below 0.05 units/second) the facing holds, so
    /// small shoves and the last creep of an arrival do not turn the agent.
    float angularSpeed = 120.0f;
    /// The agent stops (velocity zero) once this close to its destination along the path, world
    /// units. Limit: >= 0. Below the world's arrivalTolerance the tolerance applies.
    float stoppingDistance = 0.0f;
    /// On: slows down over the last 2 × radius before the destination (the crowd's arrival
    /// slowing). Off: keeps its full speed until it stops at the destination.
    bool autoBraking = true;
    /// Sampling effort of the steering around other agents: 0 (cheapest) to 3 (best). Below 2 the
    /// chosen velocities get coarse enough to show as wobble when an agent slows down.
    int avoidanceQuality = 2;
};

struct NavWorldSettings {
    /// Most agents at a time. Limit: 1 to 65535.
    int maxAgents = 512;
    /// Largest agent radius expected, world units; sizes the crowd's neighbour grid. Limit: > 0.
    float maxAgentRadius = 1.0f;
    /// Box (half extents, world units) searched for the mesh when an agent is added or warped.
    glm::vec3 placementHalfExtents{2, 4, 2};
    /// Box (half extents, world units) searched for the mesh point nearest a destination.
    glm::vec3 destinationHalfExtents{2, 4, 2};
    /// Arrival counts within this distance even with a stopping distance of 0, world units.
    /// Limit: > 0.
    float arrivalTolerance = 0.05f;
};

enum class NavPathStatus {
    None,      ///< No destination.
    Pending,   ///< The path is being searched.
    Complete,  ///< The path leads to the destination (or the agent has arrived).
    Partial,   ///< The destination cannot be reached; the path leads as near as the mesh allows.
    Failed,    ///< No path could be found.
};

class NavWorld {
public:
    /// Throws std::invalid_argument for a null mesh or settings out of their limits.
    explicit NavWorld(std::shared_ptr<NavMesh> mesh, const NavWorldSettings& settings = {});
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Adds an agent on the mesh point nearest `position` (searched within placementHalfExtents),
    /// facing `yawDegrees` (0 = +Z, positive turns right). kNoNavAgent when no mesh is that near
    /// or the world is full.
    NavAgentId addAgent(const glm::vec3& position, const NavAgentParams& params = {},
                        float yawDegrees = 0);
    /// Takes the agent out at once: it no longer moves, steers or blocks others. False for an
    /// unknown id.
    bool removeAgent(NavAgentId id);
    bool contains(NavAgentId id) const;
    int agentCount() const { return live_; }
    int capacity() const { return static_cast<int>(slots_.size()); }

    /// Sends the agent to the mesh point nearest `target` (searched within
    /// destinationHalfExtents). False, with nothing changed, when no mesh is that near or the id
    /// is unknown. The path is searched during the next update (pathPending until then).
    bool setDestination(NavAgentId id, const glm::vec3& target);
    /// Forgets the destination; the agent brakes with its acceleration.
    void clearDestination(NavAgentId id);
    /// The destination as snapped onto the mesh; none without one.
    std::optional<glm::vec3> destination(NavAgentId id) const;

    /// Stopped agents brake to a halt with their acceleration but keep destination and path;
    /// resuming carries on along the same path.
    void setStopped(NavAgentId id, bool stopped);
    bool isStopped(NavAgentId id) const;

    /// The path to the destination is still being searched.
    bool pathPending(NavAgentId id) const;
    NavPathStatus pathStatus(NavAgentId id) const;
    /// Distance left along the path to the destination, world units. 0 without a destination;
    /// infinity while the path is pending or when none was found. For a partial path: the length
    /// of the path plus the straight gap from its end to the destination.
    float remainingDistance(NavAgentId id) const;
    /// The agent came within its stopping distance of the destination and stopped there.
    bool hasArrived(NavAgentId id) const;

    /// World position on the mesh, world units (zero for an unknown id, like the other reads).
    glm::vec3 position(NavAgentId id) const;
    /// Actual velocity, world units/second.
    glm::vec3 velocity(NavAgentId id) const;
    /// Velocity the agent wants from its path before steering round others, world units/second.
    glm::vec3 desiredVelocity(NavAgentId id) const;
    /// Facing, degrees (0 = +Z, positive turns right), turned toward the velocity at the agent's
    /// angular speed.
    float yaw(NavAgentId id) const;
    void setYaw(NavAgentId id, float degrees);
    /// Moves the agent onto the mesh point nearest `position` (within placementHalfExtents) with
    /// no velocity; its destination, if any, is planned afresh. False, with nothing changed, when
    /// no mesh is that near.
    bool warp(NavAgentId id, const glm::vec3& position);

    NavAgentParams params(NavAgentId id) const;
    void setParams(NavAgentId id, const NavAgentParams& params);
    /// World units/second.
    void setSpeed(NavAgentId id, float speed);
    /// World units.
    void setStoppingDistance(NavAgentId id, float distance);
    void setAutoBraking(NavAgentId id, bool on);

    /// Moves every agent by `dt` seconds of game time (nothing happens for dt <= 0).
    void update(float dt);
    /// Detour's crowd underneath (benchmarks update it raw to measure the floor).
    dtCrowd& detourCrowd() { return *crowd_; }

    const NavMesh& mesh() const { return *mesh_; }
    const NavQuery& query() const { return *query_; }
    const NavWorldSettings& settings() const { return settings_; }

private:
    struct Slot {
        std::uint16_t generation = 1;
        bool live = false;
        bool stopped = false;
        bool hasDestination = false;
        bool arrived = false;
        bool finalApproach = false;
        NavAgentParams params;
        glm::vec3 destination{0};
        unsigned int destRef = 0;
        float yaw = 0;
        // Final stretch at full speed: the corners left to the destination, steered by velocity
        // because the crowd's own path following slows down there.
        int approachCount = 0;
        float approach[4 * 3] = {};
        glm::vec3 approachFrom{0};
        mutable std::uint32_t cacheStamp = 0;
        mutable float cachedRemaining = 0;
    };

    Slot* resolve(NavAgentId id);
    const Slot* resolve(NavAgentId id) const;
    void pushParams(int idx);
    void applyDestination(int idx);
    void arrive(int idx);
    void enterFinalApproach(int idx);
    void steerFinalApproach(int idx);
    void checkFinalApproach(int idx);
    void leaveFinalApproach(int idx);
    bool lineIsClear(int idx, const glm::vec3& to) const;
    float stopRange(const Slot& s) const;
    float computeRemaining(int idx) const;

    std::shared_ptr<NavMesh> mesh_;
    NavWorldSettings settings_;
    std::unique_ptr<NavQuery> query_;
    dtCrowd* crowd_ = nullptr;
    std::vector<Slot> slots_;
    int live_ = 0;
    std::uint32_t stamp_ = 1;
};

}  // namespace cr
