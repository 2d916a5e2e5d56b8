// 1,000 animated objects of 10 targets each, every target keyed in position and rotation: 20 curves
// per object, 12 keys per curve, half of them smooth. One benchmark iteration is one frame.
#include "engine/anim/animation_player.h"
#include "engine/anim/animator.h"
#include "engine/anim/euler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cr::anim;

constexpr int kObjects = 1000;
constexpr int kTargets = 10;
constexpr int kKeys = 12;
constexpr float kDt = 1.0f / 60.0f;

std::vector<std::string> targetPaths() {
    std::vector<std::string> paths{""};
    std::string chain = "Body";
    paths.push_back(chain);
    for (int i = 2; i < kTargets; ++i) {
        // A small hierarchy: a spine chain with limbs hanging off it.
        if (i % 3 == 0) {
            chain += "/Spine" + std::to_string(i);
            paths.push_back(chain);
        } else {
            paths.push_back(chain + "/Limb" + std::to_string(i));
        }
    }
    return paths;
}

std::shared_ptr<const Clip> makeClip(const std::string& name, float seed) {
    Clip c;
    c.name = name;
    c.length = 1.0f + seed * 0.25f;
    c.wrap = WrapMode::Loop;
    for (const auto& path : targetPaths()) {
        for (Channel ch : {Channel::Position, Channel::Rotation}) {
            std::vector<Key> keys;
            for (int k = 0; k < kKeys; ++k) {
                float t = c.length * float(k) / float(kKeys - 1);
                float a = std::sin(seed + float(k) * 0.7f + float(path.size()));
                glm::vec3 v = ch == Channel::Position ? glm::vec3(a * 0.1f, 1.0f + a * 0.05f, a * 0.2f)
                                                      : glm::vec3(a * 30.0f, a * 10.0f, a * 5.0f);
                keys.push_back({t, v, k % 2 ? Interp::Smooth : Interp::Linear});
            }
            c.curves.push_back({path, ch, Curve(std::move(keys))});
        }
    }
    c.events.push_back({0.5f, "Footstep", {}});
    return std::make_shared<const Clip>(std::move(c));
}

std::vector<std::shared_ptr<const Clip>> clipSet() {
    return {makeClip("Idle", 0), makeClip("Walk", 1), makeClip("Run", 2), makeClip("Jump", 3)};
}

// The floor: the same curves evaluated straight into a pose array, no playback bookkeeping.
void BM_DirectCurves(benchmark::State& state) {
    auto clips = clipSet();
    std::vector<std::vector<TargetPose>> poses(kObjects, std::vector<TargetPose>(kTargets));
    std::vector<double> times(kObjects);
    for (int i = 0; i < kObjects; ++i) times[std::size_t(i)] = i * 0.013;
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            const Clip& c = *clips[std::size_t(i) % clips.size()];
            double& t = times[std::size_t(i)];
            t += kDt;
            float local = wrapTime(t, c.length, c.wrap).local;
            auto& pose = poses[std::size_t(i)];
            for (std::size_t k = 0; k < c.curves.size(); ++k) {
                const ClipCurve& cc = c.curves[k];
                glm::vec3 v = cc.curve.evaluate(local);
                TargetPose& tp = pose[k / 2];
                if (cc.channel == Channel::Rotation) tp.rotation = eulerDegreesToQuat(v);
                else tp.position = v;
            }
        }
        benchmark::DoNotOptimize(poses.data());
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 2 * kTargets;
}
BENCHMARK(BM_DirectCurves)->Unit(benchmark::kMicrosecond);

struct Players {
    std::vector<AnimationPlayer> players;
    std::vector<Pose> poses;
    explicit Players(int playingStates) {
        auto clips = clipSet();
        players.resize(kObjects);
        for (int i = 0; i < kObjects; ++i) {
            AnimationPlayer& p = players[std::size_t(i)];
            for (const auto& c : clips) (void)p.addClip(c);
            const auto& first = clips[std::size_t(i) % clips.size()]->name;
            (void)p.play(first);
            p.state(first)->setTime(i * 0.013);
            if (playingStates == 2) {
                // Held half-way through a blend of two clips.
                const auto& second = clips[std::size_t(i + 1) % clips.size()]->name;
                p.state(first)->weight = 0.5f;
                p.state(second)->enabled = true;
                p.state(second)->weight = 0.5f;
            }
            poses.emplace_back(targetPaths());
        }
    }
    void frame() {
        for (std::size_t i = 0; i < players.size(); ++i) {
            benchmark::DoNotOptimize(players[i].advance(kDt).size());
            players[i].evaluate(poses[i]);
        }
    }
};

// Legacy playback, one state per object: advance, events, blend into the pose.
void BM_PlayerOneState(benchmark::State& state) {
    Players p(1);
    for (auto _ : state) {
        p.frame();
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 2 * kTargets;
}
BENCHMARK(BM_PlayerOneState)->Unit(benchmark::kMicrosecond);

// Every object in the middle of a two-clip blend: twice the curves of the floor.
void BM_PlayerTwoStates(benchmark::State& state) {
    Players p(2);
    for (auto _ : state) {
        p.frame();
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 4 * kTargets;
}
BENCHMARK(BM_PlayerTwoStates)->Unit(benchmark::kMicrosecond);

// Animator state machines walking with root motion on.
void BM_AnimatorRootMotion(benchmark::State& state) {
    auto clips = clipSet();
    auto def = std::make_shared<ControllerDef>();
    def->parameters.push_back({"Forward", ParamType::Float, 1.0f, false});
    LayerDef base;
    base.name = "Base";
    base.defaultState = 0;
    for (const auto& c : clips) base.states.push_back({c->name, c->name, 1.0f, true});
    TransitionDef toIdle;
    toIdle.from = 1;
    toIdle.to = 0;
    toIdle.conditions.push_back({0, ConditionTest::Less, 0.1f});
    base.transitions.push_back(toIdle);
    def->layers.push_back(base);
    auto resolve = [&](const std::string& ref) -> std::shared_ptr<const Clip> {
        for (const auto& c : clips) if (c->name == ref) return c;
        return nullptr;
    };
    std::vector<Animator> animators;
    std::vector<Pose> poses;
    for (int i = 0; i < kObjects; ++i) {
        animators.push_back(std::move(*Animator::create(def, resolve)));
        (void)animators.back().play("Walk", 0, float(i % 97) / 97.0f);
        animators.back().setRootMotion(true);
        poses.emplace_back(targetPaths());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            animators[i].advance(kDt);
            benchmark::DoNotOptimize(animators[i].rootMotion());
            animators[i].evaluate(poses[i]);
        }
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = kObjects * 2 * kTargets;
}
BENCHMARK(BM_AnimatorRootMotion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
