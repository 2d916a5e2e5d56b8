// The component path: 1,000 scene objects with 10 animated children-or-self each and 20 curves (see
// bench_clips.h), Animation or Animator components, and the AnimationSystem's step as the frame runs
// it: advance, bind check, read the transforms, blend, write the transforms back, root motion, events
// sent as messages (no receiver). One iteration is one tick's animation step. Compare with
// BM_DirectCurves, the floor of evaluating the same curves with no bookkeeping at all.
#include "bench/anim/bench_clips.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animation_types.h"
#include "engine/anim/animator_component.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace cr;
using namespace cr::anim::bench;

// A critter whose children match the clips' target paths.
SceneObject& makeCritter(World& world, int i) {
    SceneObject& root = world.createObject("Critter" + std::to_string(i));
    for (const auto& path : targetPaths()) {
        if (path.empty()) continue;
        auto slash = path.rfind('/');
        Transform* parent = slash == std::string::npos ? &root.transform() : root.transform().find(path.substr(0, slash));
        world.createObject(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    }
    return root;
}

struct Crowd {
    World world;
    AnimationSystem system;
    Crowd() {
        registerAnimationTypes();
        world.addSystem(&system);
    }
    ~Crowd() { world.removeSystem(&system); }
};

struct AnimationCrowd : Crowd {
    explicit AnimationCrowd(int playingStates) {
        auto clips = clipSet();
        for (int i = 0; i < kObjects; ++i) {
            auto& a = makeCritter(world, i).addComponent<Animation>();
            for (const auto& c : clips) a.addClip(c);
            const std::string& first = clips[std::size_t(i) % clips.size()]->name;
            a.play(first);
            a.state(first).setTime(i * 0.013);
            if (playingStates == 2) {
                // Held half-way through a blend of two clips.
                const std::string& second = clips[std::size_t(i + 1) % clips.size()]->name;
                a.state(first).setWeight(0.5f);
                a.state(second).setEnabled(true);
                a.state(second).setWeight(0.5f);
            }
        }
    }
};

void BM_AnimationComponents(benchmark::State& state) {
    AnimationCrowd crowd(1);
    crowd.system.animate(crowd.world, kDt);  // first step binds
    for (auto _ : state) {
        crowd.system.animate(crowd.world, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 2 * kTargets;
    state.counters["objects"] = double(crowd.world.objectCount());
}
BENCHMARK(BM_AnimationComponents)->Unit(benchmark::kMicrosecond);

void BM_AnimationComponentsTwoStates(benchmark::State& state) {
    AnimationCrowd crowd(2);
    crowd.system.animate(crowd.world, kDt);
    for (auto _ : state) {
        crowd.system.animate(crowd.world, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 4 * kTargets;
}
BENCHMARK(BM_AnimationComponentsTwoStates)->Unit(benchmark::kMicrosecond);

// Animators walking with root motion on, each moving its object every step.
void BM_AnimatorComponentsRootMotion(benchmark::State& state) {
    Crowd crowd;
    auto clips = clipSet();
    auto def = std::make_shared<anim::ControllerDef>();
    def->parameters.push_back({"Forward", anim::ParamType::Float, 1.0f, false});
    anim::LayerDef base;
    base.name = "Base";
    base.defaultState = 0;
    for (const auto& c : clips) base.states.push_back({c->name, c->name, 1.0f, true});
    anim::TransitionDef toIdle;
    toIdle.from = 1;
    toIdle.to = 0;
    toIdle.conditions.push_back({0, anim::ConditionTest::Less, 0.1f});
    base.transitions.push_back(toIdle);
    def->layers.push_back(base);
    auto controller = std::make_shared<AnimatorController>();
    controller->definition = def;
    for (const auto& c : clips) controller->clips[c->name] = c;
    for (int i = 0; i < kObjects; ++i) {
        auto& a = makeCritter(crowd.world, i).addComponent<Animator>();
        a.controller.path = "bench";
        a.controller.asset = controller;
        a.applyRootMotion = true;
        a.play("Walk", 0, float(i % 97) / 97.0f);
    }
    crowd.system.animate(crowd.world, kDt);
    for (auto _ : state) {
        crowd.system.animate(crowd.world, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 2 * kTargets;
}
BENCHMARK(BM_AnimatorComponentsRootMotion)->Unit(benchmark::kMicrosecond);

// A whole frame of that world, for scale: the other steps' cost over 11,000 scene objects.
void BM_WorldTickWithAnimation(benchmark::State& state) {
    AnimationCrowd crowd(1);
    crowd.world.tick(kDt);
    for (auto _ : state) {
        crowd.world.tick(kDt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorldTickWithAnimation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
