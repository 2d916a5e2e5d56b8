#include "bench/race/race_floor.h"

#include "app/register_types.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/backend/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/backend/physics_world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "race/game_controller.h"

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace crbench {

namespace {

double cpuNow() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The race's systems in the runner's order, and the world last so it goes first.
struct RaceWorld {
    std::unique_ptr<cr::Settings> settings;
    cr::PhysicsSystem physics;
    cr::NavigationSystem navigation;
    cr::AnimationSystem animation;
    cr::RenderSystem render;
    cr::ui::UiSystem ui;
    cr::World world;
};

// What the Animation components play now: each enabled clip with weight, at its local time.
struct Playing {
    const cr::anim::Clip* clip;
    float local;
};

std::vector<Playing> playingClips(cr::World& world) {
    std::vector<Playing> out;
    for (cr::Animation* a : world.findComponents<cr::Animation>()) {
        if (!a->isActiveAndEnabled()) continue;
        for (const cr::AssetRef<cr::anim::Clip>& c : a->clips) {
            if (!c) continue;
            cr::AnimationStateRef st = a->state(c);
            if (!st.enabled() || st.weight() <= 0) continue;
            out.push_back({c.get(), cr::anim::wrapTime(st.time(), c->length, c->wrap).local});
        }
    }
    return out;
}

}  // namespace

FloorRun measureRacingFloor(double dt, int frames, const std::filesystem::path& workDir) {
    FloorRun r;
    r.frames = frames;
    static const bool registered = [] {
        cr::installLog(true);
        cr::registerAllTypes();
        return true;
    }();
    (void)registered;
    cr::Assets::instance().setRoots({CR_ASSET_DIR, CR_GENERATED_ASSET_DIR});
    std::filesystem::create_directories(workDir);
    auto w = std::make_unique<RaceWorld>();
    w->settings = cr::Settings::open(workDir / "data");
    w->navigation.setCacheDirectory(workDir / "navmesh-cache");
    cr::World& world = w->world;
    world.setSettings(w->settings.get());
    world.flags().headless = true;
    world.flags().autopilot = true;
    world.random().seed(1);
    for (cr::System* s : std::initializer_list<cr::System*>{&w->physics, &w->navigation, &w->animation, &w->render, &w->ui})
        world.addSystem(s);
    if (std::string err = world.scenes().loadNowFile(std::string(CR_GENERATED_ASSET_DIR) + "/scenes/race.json"); !err.empty()) {
        r.error = err;
        return r;
    }
    // Past the intro, the countdown and the press on go, and a second into the race.
    double racingFrom = -1;
    while (world.time().unscaledTime < 30) {
        world.tick(dt);
        const race::GameController* gc = race::GameController::ins.get();
        if (racingFrom < 0 && gc && gc->startGame) racingFrom = world.time().unscaledTime;
        if (racingFrom >= 0 && world.time().unscaledTime >= racingFrom + 1) break;
    }
    if (racingFrom < 0) {
        r.error = "the autopilot did not start the race within 30 s";
        return r;
    }

    double t0 = cpuNow();
    for (int i = 0; i < frames; ++i) world.tick(dt);
    r.frameSeconds = cpuNow() - t0;

    // The floor, on the same bodies, agents and clips as they are now.
    btDiscreteDynamicsWorld& bullet = w->physics.backend().bulletWorld();
    const int steps = static_cast<int>(frames * dt / 0.02 + 0.5);
    // Raw Bullet refreshes every object's bounds each step (the engine keeps them current instead).
    bullet.setForceUpdateAllAabbs(true);
    t0 = cpuNow();
    for (int i = 0; i < steps; ++i) bullet.stepSimulation(0.02f, 0);
    r.bulletSeconds = cpuNow() - t0;

    if (cr::NavWorld* nav = w->navigation.crowd()) {
        dtCrowd& crowd = nav->detourCrowd();
        t0 = cpuNow();
        for (int i = 0; i < frames; ++i) crowd.update(static_cast<float>(dt), nullptr);
        r.crowdSeconds = cpuNow() - t0;
    }

    const std::vector<Playing> playing = playingClips(world);
    t0 = cpuNow();
    for (int i = 0; i < frames; ++i) {
        for (const Playing& p : playing) {
            for (const cr::anim::ClipCurve& c : p.clip->curves) {
                cr::anim::ChannelValue v = cr::anim::evaluateCurve(c, p.local);
                benchmark::DoNotOptimize(v);
            }
        }
    }
    r.animSeconds = cpuNow() - t0;

    t0 = cpuNow();
    for (int i = 0; i < frames; ++i) {
        w->ui.pollInput(world);
        w->ui.render(world);
    }
    r.uiSeconds = cpuNow() - t0;
    return r;
}

}  // namespace crbench
