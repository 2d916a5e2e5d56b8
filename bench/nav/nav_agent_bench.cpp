// 500 NavAgent components on scene objects of a World: the frame's navigation step (hand-move
// check, crowd update, poses written to the objects) against the raw Detour crowd update with the
// same agent settings, starts and goals, and against the engine's crowd alone. Agents that arrive
// get a new goal between frames, outside the timed part, so the crowd stays busy.
#include "bench/nav/nav_bench_course.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/register_nav.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace cr {

namespace {

constexpr int kAgents = 500;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120;

// Spread: starts and goals anywhere on the course. Dense: all within 60 x 60 units.
float extentFor(int scenario) { return scenario == 0 ? navbench::kCourseSize - 20 : 60.0f; }

NavAgentParams agentParams(int avoidanceQuality) {
    NavAgentParams p;
    p.avoidanceQuality = avoidanceQuality;
    p.radius = 0.4f;
    p.height = 1.0f;
    p.speed = 3.5f;
    p.acceleration = 8.0f;
    p.autoBraking = false;  // as rivals run
    return p;
}

bool snap(dtNavMeshQuery* q, const dtQueryFilter& f, const glm::vec3& p, dtPolyRef& ref, glm::vec3& out) {
    const float ext[3] = {2, 4, 2};
    return dtStatusSucceed(q->findNearestPoly(&p.x, ext, &f, &ref, &out.x)) && ref;
}

// The crowd as NavWorld sets it up, driven by hand.
class RawCrowd {
public:
    RawCrowd(const NavMesh& mesh, int scenario, int quality) : points_(11), extent_(extentFor(scenario)) {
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
            if (!snap(query_, filter_, points_.next(extent_), ref, at)) continue;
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
    void retarget(Agent& a) {
        dtPolyRef ref = 0;
        while (!snap(query_, filter_, points_.next(extent_), ref, a.goal)) {}
        crowd_->requestMoveTarget(a.idx, ref, &a.goal.x);
    }

    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Agent> agents_;
    navbench::Points points_;
    float extent_;
};

// The engine's crowd alone, without scene objects.
class WorldCrowd {
public:
    WorldCrowd(std::shared_ptr<NavMesh> mesh, int scenario, int quality)
        : world_(std::move(mesh)), points_(11), extent_(extentFor(scenario)) {
        while (static_cast<int>(ids_.size()) < kAgents) {
            const NavAgentId id = world_.addAgent(points_.next(extent_), agentParams(quality));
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

private:
    void retarget(NavAgentId id) {
        while (!world_.setDestination(id, points_.next(extent_))) {}
    }
    NavWorld world_;
    std::vector<NavAgentId> ids_;
    navbench::Points points_;
    float extent_;
};

// 500 scene objects with a NavAgent each, in a World with its NavigationSystem.
class SceneCrowd {
public:
    SceneCrowd(std::shared_ptr<NavMesh> mesh, int scenario, int quality = NavAgentParams{}.avoidanceQuality)
        : points_(11), extent_(extentFor(scenario)) {
        registerNavigationTypes();
        world_.addSystem(&nav_);
        nav_.setNavMesh(std::move(mesh));
        const NavAgentParams p = agentParams(quality);
        while (static_cast<int>(agents_.size()) < kAgents) {
            auto at = nav_.query()->nearestPoint(points_.next(extent_));
            if (!at) continue;
            SceneObject& o = world_.createObject("Critter" + std::to_string(agents_.size()));
            o.transform().setPosition(*at);
            NavAgent& a = o.addComponent<NavAgent>();
            a.setRadius(p.radius);
            a.setHeight(p.height);
            a.setSpeed(p.speed);
            a.setAcceleration(p.acceleration);
            a.setAutoBraking(p.autoBraking);
            a.setAvoidanceQuality(p.avoidanceQuality);
            agents_.push_back(&a);
            retarget(a);
        }
        world_.tick(0);  // the agents start and join the crowd
        if (nav_.crowdCount() != kAgents) std::abort();
    }
    /// Step 7 of a frame.
    void navStep() { nav_.navStep(world_, kDt); }
    /// A whole frame (all the steps, with nothing else in the world).
    void tick() { world_.tick(kDt); }
    void retargetArrived() {
        for (NavAgent* a : agents_)
            if (a->hasArrived() || a->pathStatus() == NavPathStatus::Failed) retarget(*a);
    }

private:
    void retarget(NavAgent& a) {
        while (!a.setDestination(points_.next(extent_))) {}
    }
    World world_;
    NavigationSystem nav_;
    std::vector<NavAgent*> agents_;
    navbench::Points points_;
    float extent_;
};

double secondsOf(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

static void BM_NavAgentsNavStep(benchmark::State& state) {
    SceneCrowd s(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { s.navStep(); s.retargetArrived(); }
    for (auto _ : state) {
        s.navStep();
        state.PauseTiming();
        s.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavAgentsNavStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A whole world frame with the 500 agents: the behaviour passes around the navigation step.
static void BM_NavAgentsWorldTick(benchmark::State& state) {
    SceneCrowd s(navbench::courseMesh(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmupFrames; ++i) { s.tick(); s.retargetArrived(); }
    for (auto _ : state) {
        s.tick();
        state.PauseTiming();
        s.retargetArrived();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavAgentsWorldTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The three stepped in turn in the same iterations, so drift of the machine hits them alike;
// reports the mean time of each and the components' ratio to the raw crowd. Arguments: the
// scenario (0 spread, 1 dense) and the agents' avoidance quality (2 is the default; 1 shows what
// the cheaper steering saves).
static void BM_NavAgentsSideBySide(benchmark::State& state) {
    const int scenario = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    RawCrowd raw(*navbench::courseMesh(), scenario, quality);
    WorldCrowd crowd(navbench::courseMesh(), scenario, quality);
    SceneCrowd scene(navbench::courseMesh(), scenario, quality);
    for (int i = 0; i < kWarmupFrames; ++i) {
        raw.update(); raw.retargetArrived();
        crowd.update(); crowd.retargetArrived();
        scene.navStep(); scene.retargetArrived();
    }
    double rawTotal = 0, crowdTotal = 0, sceneTotal = 0;
    for (auto _ : state) {
        const double r = secondsOf([&] { raw.update(); });
        const double c = secondsOf([&] { crowd.update(); });
        const double s = secondsOf([&] { scene.navStep(); });
        rawTotal += r;
        crowdTotal += c;
        sceneTotal += s;
        state.SetIterationTime(s);
        raw.retargetArrived();
        crowd.retargetArrived();
        scene.retargetArrived();
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = rawTotal * 1e3 / iters;
    state.counters["crowd_ms"] = crowdTotal * 1e3 / iters;
    state.counters["agents_ms"] = sceneTotal * 1e3 / iters;
    state.counters["ratio"] = sceneTotal / rawTotal;
}
BENCHMARK(BM_NavAgentsSideBySide)->Args({0, 2})->Args({1, 2})->Args({0, 1})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace cr
