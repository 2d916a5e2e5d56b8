#pragma once
// Walks its object over the scene's navmesh: give it a destination and the navigation step of each
// frame moves the object along a path there, steering round other agents and turning it to face
// where it goes.
//
// The agent joins the crowd when it starts, snapped onto the nearest mesh point below or around
// its object. Switched off (or its object deactivated) it leaves the crowd: it neither moves nor
// steers its object nor blocks others; switched on again it joins where its object then stands and
// carries on toward the destination it had. Moving the object by hand places the agent there
// (a warp) at the next navigation step; turning it by hand turns the agent.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/nav/backend/nav_world.h"

#include <cstddef>
#include <cstdint>

namespace cr {

class TypeRegistry;

class Rigidbody;

class NavigationSystem;

class NavAgent final : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    ~NavAgent() override;

    // --- tuning (fields in scene files) --------------------------------------------------------
    // Values below a limit are raised to it.

    /// Top speed along the path, world units/second. Limit: >= 0.
    float speed() const { return params_.speed; }
    void setSpeed(float v);
    /// Largest change of velocity, world units/second². Limit: > 0 (at least 0.001).
    float acceleration() const { return params_.acceleration; }
    void setAcceleration(float v);
    /// How fast the facing turns toward the direction of travel, degrees/second. Limit: >= 0; 0
    /// leaves the facing alone.
    float angularSpeed() const { return params_.angularSpeed; }
    void setAngularSpeed(float v);
    /// The agent stops once this close to its destination along the path, world units. Limit: >= 0.
    float stoppingDistance() const { return params_.stoppingDistance; }
    void setStoppingDistance(float v);
    /// On: slows down over the last stretch before the destination. Off: runs at full speed until
    /// it stops there (for agents that are given the next point as they arrive).
    bool autoBraking() const { return params_.autoBraking; }
    void setAutoBraking(bool on);
    /// Body radius for steering round other agents, world units. Limit: > 0 (at least 0.01).
    /// Clearance from walls comes from the bake's agentRadius.
    float radius() const { return params_.radius; }
    void setRadius(float v);
    /// Body height, world units. Limit: > 0 (at least 0.01).
    float height() const { return params_.height; }
    void setHeight(float v);
    /// Height of the object's origin above the mesh point the agent stands on, world units.
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float v);
    /// Effort of the steering round other agents, 0 (cheapest) to 3 (best).
    int avoidanceQuality() const { return params_.avoidanceQuality; }
    void setAvoidanceQuality(int q);

    // --- what game code asks ------------------------------------------------------------------
    /// Sends the agent to the mesh point nearest `target` (world units). False when the scene has
    /// no navmesh (logged once per agent), when no mesh is near `target`, or when the agent is
    /// live but off the mesh. An agent that has not started yet, or is switched off, keeps the
    /// destination for when it joins the crowd.
    bool setDestination(Vec3 target);
    /// The destination as snapped onto the mesh (as asked while the agent is out of the crowd);
    /// the agent's own position on the mesh when it has none. World units.
    Vec3 destination() const;
    /// Forgets the destination; the agent brakes to a halt.
    void resetPath();

    /// A stopped agent brakes to a halt but keeps its destination and path.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    void stop() { setStopped(true); }
    void resume() { setStopped(false); }

    /// The path is still being searched, or waits for the agent to join the crowd.
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    /// A path to the destination (complete or partial) is known.
    bool hasPath() const;
    /// Distance left along the path to the destination, world units: 0 without a destination,
    /// infinity while the path is pending or when none was found.
    float remainingDistance() const;
    /// Came within its stopping distance of the destination and stopped there.
    bool hasArrived() const;
    /// World units/second; zero out of the crowd.
    Vec3 velocity() const;
    /// Places the agent on the mesh point nearest `position` (world units) with no velocity, and
    /// its object there (plus baseOffset); a destination is planned afresh from there. False, with
    /// nothing changed, when the scene has no navmesh or none is near `position`.
    bool warp(Vec3 position);

    /// In the crowd: started, switched on, on an active object, and on the mesh.
    bool isOnNavMesh() const { return id_ != kNoNavAgent; }
    NavAgentId crowdId() const { return id_; }

    /// The crowd's parameters (all the tuning above but baseOffset).
    const NavAgentParams& params() const { return params_; }

protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavigationSystem;
    NavigationSystem* findSystem() const;
    NavWorld* crowd() const;
    void pushParams();
    /// Object position less baseOffset: where the agent stands.
    Vec3 footPosition() const;
    void enlist();
    void discharge();
    // While the agent is on it places its object, so it holds a rigid body there kinematic.
    void holdBody();
    void releaseBody();
    /// A body added after the agent came on is held from the next navigation step.
    void keepBodyHeld();

    NavAgentParams params_;
    float baseOffset_ = 0;
    bool hasTarget_ = false;
    Vec3 target_{0};
    bool stopped_ = false;
    bool started_ = false;
    // Each kind of complaint is logged once per agent.
    bool warnedDestination_ = false;
    bool warnedJoin_ = false;
    Ref<Rigidbody> heldBody_;
    // The component count when the object was last searched for a body to hold.
    std::size_t bodyScan_ = static_cast<std::size_t>(-1);

    // Kept by the system while the agent is enlisted (started and running).
    NavigationSystem* system_ = nullptr;
    std::size_t slot_ = 0;
    NavAgentId id_ = kNoNavAgent;
    // The pose the system last gave the object, to tell its own writes from moves by hand.
    Vec3 written_{0};
    float writtenYaw_ = 0;
    std::uint64_t writtenVersion_ = 0;
};

}  // namespace cr
