// 500 agents on the course: the engine's NavWorld against the same crowd driven by raw Detour
// calls, with identical agent settings, starts and goals. Agents that arrive get a new goal
// between frames (outside the timed part) so the crowd stays busy.
#include "bench/nav/nav_bench_course.h"
#include "engine/nav/backend/nav_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace cr {

namespace {

constexpr int kAgents = 500;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120;

// Spread: starts and goals anywhere on the course. Dense: all within 60 x 60 units.
float extentFor(int scenario) { return scenario == 0 ? navbench::kCourseSize - 20 : 60.0f; }

NavAgentParams agentParams() {
    NavAgentParams p;
    p.radius = 0.4f;
    p.height = 1.0f;
    p.speed = 3.5f;
    p.acceleration = 8.0f;
    p.autoBraking = false;  // as rivals run: the costlier final stretch is included
    return p;
}

// The same crowd as NavWorld sets up, by hand.
class RawCrowd {
public:
    RawCrowd(const NavMesh& mesh, int scenario) : points_(11), extent_(extentFor(scenario)) {
        crowd_ = dtAllocCrowd();
        crowd_->init(512, 1.0f, mesh.detour());
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i) {
            dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(i);
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            crowd_->setObstacleAvoidanceParams(i, &p);
        }
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh.detour(), 2048);
        const NavAgentParams a = agentParams();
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
    ~RawCrowd() {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
    }

    void update() { crowd_->update(kDt, nullptr); }

    void retargetArrived() {
        for (auto& a : agents_) {
            const dtCrowdAgent* ag = crowd_->getAgent(a.idx);
            const float dx = ag->npos[0] - a.goal.x, dz = ag->npos[2] - a.goal.z;
            if (dx * dx + dz * dz < 0.25f || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) retarget(a);
        }
    }

private:
    struct Agent { int idx; glm::vec3 goal; };

    bool snap(const glm::vec3& p, dtPolyRef& ref, glm::vec3& out) {
        const float ext[3] = {2, 4, 2};
        return dtStatusSucceed(query_->findNearestPoly(&p.x, ext, &filter_, &ref, &out.x)) && ref;
    }
    void retarget(Agent& a) {
        dtPolyRef ref = 0;
        while (!snap(points_.next(extent_), ref, a.goal)) {}
        crowd_->requestMoveTarget(a.idx, ref, &a.goal.x);
    }

    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Agent> agents_;
    navbench::Points points_;
    float extent_;
};

class WorldCrowd {
public:
    WorldCrowd(std::shared_ptr<NavMesh> mesh, int scenario)
        : world_(std::move(mesh)), points_(11), extent_(extentFor(scenario)) {
        const NavAgentParams p = agentParams();
        while (static_cast<int>(ids_.size()) < kAgents) {
            const NavAgentId id = world_.addAgent(points_.next(extent_), p);
            if (id == kNoNavAgent) continue;
            ids_.push_back(id);
            retarget(id);
        }
    }
    void update() { world_.update(kDt); }
    void retargetArrived() {
        for (NavAgentId id : ids_)
            if (world_.hasArrived(id) || world_.pathStatus(id) == NavPathStatus::Failed) retarget(id);
    }
    NavWorld& world() { return world_; }
    const std::vector<NavAgentId>& ids() const { return ids_; }

private:
    void retarget(NavAgentId id) {
        while (!world_.setDestination(id, points_.next(extent_))) {}
    }
    NavWorld world_;
    std::vector<NavAgentId> ids_;
    navbench::Points points_;
    float extent_;
};

double secondsOf(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

static void BM_CrowdRaw(benchmark::State& state) {
    RawCrowd raw(*navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { raw.update(); raw.retargetArrived(); }
    for (auto _ : state) {
        raw.update();
        state.PauseTiming();
        raw.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

static void BM_CrowdNavWorld(benchmark::State& state) {
    WorldCrowd w(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { w.update(); w.retargetArrived(); }
    for (auto _ : state) {
        w.update();
        state.PauseTiming();
        w.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrowdNavWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Both crowds stepped in turn in the same iterations, so drift of the machine hits both alike;
// reports the mean update time of each and their ratio.
static void BM_CrowdSideBySide(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    RawCrowd raw(*navbench::courseMesh(), scenario);
    WorldCrowd w(navbench::courseMesh(), scenario);
    for (int i = 0; i < kWarmupFrames; ++i) {
        raw.update(); raw.retargetArrived();
        w.update(); w.retargetArrived();
    }
    double rawTotal = 0, worldTotal = 0;
    for (auto _ : state) {
        const double r = secondsOf([&] { raw.update(); });
        const double n = secondsOf([&] { w.update(); });
        rawTotal += r;
        worldTotal += n;
        state.SetIterationTime(r + n);
        raw.retargetArrived();
        w.retargetArrived();
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawTotal * 1e3 / iters;
    state.counters["world_ms"] = worldTotal * 1e3 / iters;
    state.counters["ratio"] = worldTotal / rawTotal;
}
BENCHMARK(BM_CrowdSideBySide)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The cost of asking every agent its remaining distance once a frame (as rivals do).
static void BM_RemainingDistanceAll(benchmark::State& state) {
    WorldCrowd w(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { w.update(); w.retargetArrived(); }
    for (auto _ : state) {
        state.PauseTiming();
        w.update();
        w.retargetArrived();
        state.ResumeTiming();
        float sum = 0;
        for (NavAgentId id : w.ids()) sum += w.world().remainingDistance(id);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RemainingDistanceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace cr
