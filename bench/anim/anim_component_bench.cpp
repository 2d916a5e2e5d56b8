// The component path: 1,000 and 4,000 animated scene objects (the argument), each with 10 animated
// transforms (itself and children) and 20 curves (see bench_clips.h), Animation or Animator
// components, and the AnimationSystem's step as the frame runs it: advance, bind check, blend, write
// the transforms, root motion, events sent as messages (no receiver). One iteration is one tick's
// animation step.
//
// BM_DirectCurves is the floor to hold them against: the same objects in the same world, the same
// clip and time for each, the same curves evaluated and the same values written into the same
// transforms through their public API, with none of the components' bookkeeping.
#include "bench/anim/bench_clips.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animation_types.h"
#include "engine/anim/animator_component.h"
#include "engine/anim/euler.h"
#include "engine/core/prefetch.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cr;
using namespace cr::anim::bench;
using cr::anim::Clip;
using cr::anim::ClipCurve;
using cr::anim::eulerDegreesToQuat;
using cr::anim::wrapTime;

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

void objectCounts(benchmark::internal::Benchmark* b) {
    b->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMicrosecond);
}

// Where critter i starts: the components' benchmarks and the floor play the same clip from the
// same moment.
std::size_t clipOf(int i, std::size_t clips) { return std::size_t(i) % clips; }
double startOf(int i) { return i * 0.013; }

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
    AnimationCrowd(int count, int playingStates) {
        auto clips = clipSet();
        for (int i = 0; i < count; ++i) {
            auto& a = makeCritter(world, i).addComponent<Animation>();
            for (const auto& c : clips) a.addClip(c);
            const std::string& first = clips[clipOf(i, clips.size())]->name;
            a.play(first);
            a.state(first).setTime(startOf(i));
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

// The floor. Each critter's transforms are looked up once; a frame moves its time on, wraps it into
// its clip, evaluates every curve of the clip and writes position and rotation (scale kept) into
// its transforms as one move (Transform::setLocalPoses), as a hand-written loop over known objects
// would. It asks for the next critters' transforms ahead as the animation step does for its
// components (engine/core/prefetch.h), so neither waits on memory more than it must.
struct DirectCrowd : Crowd {
    struct Critter {
        const Clip* clip;
        double time;
        std::vector<Transform*> targets;  // per curve
    };
    std::vector<Critter> critters;
    std::vector<Transform::PoseWrite> writes;

    explicit DirectCrowd(int count) {
        auto clips = clipSet();
        for (int i = 0; i < count; ++i) {
            Transform& root = makeCritter(world, i).transform();
            Critter c{clips[clipOf(i, clips.size())].get(), startOf(i), {}};
            for (const ClipCurve& cc : c.clip->curves) c.targets.push_back(cc.target.empty() ? &root : root.find(cc.target));
            critters.push_back(std::move(c));
        }
        held = std::move(clips);
    }
    // Out of line, so a profile shows one frame of the floor as one call.
    [[gnu::noinline]] void frame() {
        const std::size_t n = critters.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 3 < n) prefetchBytes(critters[i + 3].targets.data(), critters[i + 3].targets.size() * sizeof(Transform*));
            if (i + 2 < n) {
                for (const Transform* t : critters[i + 2].targets) prefetchBytes(t, 2 * kCacheLineBytes);
            }
            if (i + 1 < n) {
                for (const Transform* t : critters[i + 1].targets) {
                    if (!t->children().empty()) prefetch(t->children().data());
                }
            }
            Critter& c = critters[i];
            c.time += kDt;
            const float local = wrapTime(c.time, c.clip->length, c.clip->wrap).local;
            const auto& curves = c.clip->curves;
            // The clips key position then rotation for each target.
            writes.clear();
            for (std::size_t k = 0; k + 1 < curves.size(); k += 2) {
                Transform* t = c.targets[k];
                writes.push_back({t, curves[k].curve.evaluate(local), eulerDegreesToQuat(curves[k + 1].curve.evaluate(local)),
                                  t->localScale()});
            }
            Transform::setLocalPoses(writes);
        }
    }
    std::vector<std::shared_ptr<const Clip>> held;
};

void BM_DirectCurves(benchmark::State& state) {
    const int count = int(state.range(0));
    DirectCrowd crowd(count);
    for (auto _ : state) {
        crowd.frame();
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = count * 2 * kTargets;
    state.counters["objects"] = double(crowd.world.objectCount());
}
BENCHMARK(BM_DirectCurves)->Apply(objectCounts);

void BM_AnimationComponents(benchmark::State& state) {
    const int count = int(state.range(0));
    AnimationCrowd crowd(count, 1);
    crowd.system.animate(crowd.world, kDt);  // first step binds
    for (auto _ : state) {
        crowd.system.animate(crowd.world, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = count * 2 * kTargets;
    state.counters["objects"] = double(crowd.world.objectCount());
}
BENCHMARK(BM_AnimationComponents)->Apply(objectCounts);

void BM_AnimationComponentsTwoStates(benchmark::State& state) {
    const int count = int(state.range(0));
    AnimationCrowd crowd(count, 2);
    crowd.system.animate(crowd.world, kDt);
    for (auto _ : state) {
        crowd.system.animate(crowd.world, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = count * 4 * kTargets;
}
BENCHMARK(BM_AnimationComponentsTwoStates)->Apply(objectCounts);

// Animators walking with root motion on, each moving its object every step.
void BM_AnimatorComponentsRootMotion(benchmark::State& state) {
    const int count = int(state.range(0));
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
    for (int i = 0; i < count; ++i) {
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
    state.counters["curves/frame"] = count * 2 * kTargets;
}
BENCHMARK(BM_AnimatorComponentsRootMotion)->Apply(objectCounts);

// A whole frame of that world, for scale: the other steps' cost over 10 scene objects per critter.
void BM_WorldTickWithAnimation(benchmark::State& state) {
    AnimationCrowd crowd(int(state.range(0)), 1);
    crowd.world.tick(kDt);
    for (auto _ : state) {
        crowd.world.tick(kDt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorldTickWithAnimation)->Apply(objectCounts);

}  // namespace

BENCHMARK_MAIN();
