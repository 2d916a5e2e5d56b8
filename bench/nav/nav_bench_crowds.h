#pragma once
// The crowds the navigation benchmarks compare: 500 agents on the course with the same settings,
// starts and goals, driven by raw Detour calls (RawCrowd) or by the engine's NavWorld
// (WorldCrowd). Agents that arrive get a new goal between frames, outside the timed part, so the
// crowd stays busy.
#include "bench/nav/nav_bench_course.h"
#include "engine/nav/backend/nav_world.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <functional>
#include <memory>
#include <vector>

namespace cr::navbench {

inline constexpr int kAgents = 500;
inline constexpr float kDt = 1.0f / 60.0f;  // seconds per frame
inline constexpr int kWarmupFrames = 120;
/// The engine's default steering quality.
inline constexpr int kDefaultQuality = NavAgentParams{}.avoidanceQuality;

/// Side of the square starts and goals fall in (world units): 0 spread over the course, 1 dense
/// (60 × 60).
float extentFor(int scenario);
/// The benchmarks' agents, as the rivals run (no braking: the costlier final stretch counts).
NavAgentParams agentParams(int avoidanceQuality = kDefaultQuality);
/// Wall-clock seconds `f` takes.
double secondsOf(const std::function<void()>& f);

/// The crowd as NavWorld sets it up, driven by hand.
class RawCrowd {
public:
    RawCrowd(const NavMesh& mesh, int scenario, int quality = kDefaultQuality);
    ~RawCrowd();
    RawCrowd(const RawCrowd&) = delete;
    RawCrowd& operator=(const RawCrowd&) = delete;
    void update() { crowd_->update(kDt, nullptr); }
    void retargetArrived();

private:
    struct Agent { int idx; glm::vec3 goal; };
    bool snap(const glm::vec3& p, dtPolyRef& ref, glm::vec3& out);
    void retarget(Agent& a);

    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Agent> agents_;
    Points points_;
    float extent_;
};

/// The engine's crowd alone, without scene objects.
class WorldCrowd {
public:
    WorldCrowd(std::shared_ptr<NavMesh> mesh, int scenario, int quality = kDefaultQuality);
    void update() { world_.update(kDt); }
    void retargetArrived();
    NavWorld& world() { return world_; }
    const std::vector<NavAgentId>& ids() const { return ids_; }

private:
    void retarget(NavAgentId id);

    NavWorld world_;
    std::vector<NavAgentId> ids_;
    Points points_;
    float extent_;
};

}  // namespace cr::navbench
