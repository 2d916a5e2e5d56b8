// The back end alone: 1,000 and 4,000 animated objects of 20 curves each (see bench_clips.h), no
// scene objects. One benchmark iteration is one frame.
#include "bench/anim/bench_clips.h"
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

using namespace cr::anim::bench;

// The back end's floor: the same curves evaluated straight into plain pose arrays, no playback
// bookkeeping. The components' floor, which writes into scene objects, is BM_DirectCurves.
void BM_CurvesIntoArrays(benchmark::State& state) {
    const int count = int(state.range(0));
    auto clips = clipSet();
    std::vector<std::vector<TargetPose>> poses(count, std::vector<TargetPose>(kTargets));
    std::vector<double> times(count);
    // The starts are staggered, so the objects sample their clips at different moments: object 100
    // begins at 1.3 seconds.
    for (int i = 0; i < count; ++i) times[std::size_t(i)] = i * 0.013;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const Clip& c = *clips[std::size_t(i) % clips.size()];
            double& t = times[std::size_t(i)];
            t += kDt;
            // The running time itself is never wrapped; only the local value is folded into the
            // clip, by the clip's own length and wrap mode.
            float local = wrapTime(t, c.length, c.wrap).local;
            auto& pose = poses[std::size_t(i)];
            for (std::size_t k = 0; k < c.curves.size(); ++k) {
                const ClipCurve& cc = c.curves[k];
                glm::vec3 v = cc.curve.evaluate(local);
                // Two neighbouring curves share a target, so curves 6 and 7 both write pose[3].
                // This holds only while the clips list their curves in target order, a pair for
                // each target; the channel then picks the half of the pose to write.
                TargetPose& tp = pose[k / 2];
                if (cc.channel == Channel::Rotation) tp.rotation = eulerDegreesToQuat(v);
                else tp.position = v;
            }
        }
        // Nothing reads the poses, so without these two calls the compiler could drop the work
        // being measured.
        benchmark::DoNotOptimize(poses.data());
        benchmark::ClobberMemory();
    }
    // Two curves per target: 1,000 objects of 20 curves show as 20,000. The value is the work of
    // one frame, not a total over the iterations.
    state.counters["curves/frame"] = count * 2 * kTargets;
}
BENCHMARK(BM_CurvesIntoArrays)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMicrosecond);

// Shared setup and frame step of the two player benchmarks. Each player holds the whole clip set
// and plays one or two clips of it, and players[i] always writes into poses[i], so both vectors
// must grow together.
struct Players {
    std::vector<AnimationPlayer> players;
    std::vector<Pose> poses;
    Players(int count, int playingStates) {
        auto clips = clipSet();
        players.resize(count);
        for (int i = 0; i < count; ++i) {
            AnimationPlayer& p = players[std::size_t(i)];
            for (const auto& c : clips) (void)p.addClip(c);
            const auto& first = clips[std::size_t(i) % clips.size()]->name;
            (void)p.play(first);
            // Clip choice and start time match BM_CurvesIntoArrays object by object, so the
            // difference between the two results is the cost of playback.
            p.state(first)->setTime(i * 0.013);
            if (playingStates == 2) {
                // Held half-way through a blend of two clips.
                const auto& second = clips[std::size_t(i + 1) % clips.size()]->name;
                // The weights are set directly instead of through a fade, so the blend stays at
                // half and half and each iteration does the same work.
                p.state(first)->weight = 0.5f;
                p.state(second)->enabled = true;
                p.state(second)->weight = 0.5f;
            }
            poses.emplace_back(targetPaths());
        }
    }
    void frame() {
        for (std::size_t i = 0; i < players.size(); ++i) {
            // The player must advance before it is evaluated, so that the pose shows the new time.
            // Passing on the size makes the result of advance count as used.
            benchmark::DoNotOptimize(players[i].advance(kDt).size());
            players[i].evaluate(poses[i]);
        }
    }
};

// Legacy playback, one state per object: advance, events, blend into the pose.
void BM_PlayerOneState(benchmark::State& state) {
    const int count = int(state.range(0));
    Players p(count, 1);
    for (auto _ : state) {
        p.frame();
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = count * 2 * kTargets;
}
BENCHMARK(BM_PlayerOneState)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMicrosecond);

// Every object in the middle of a two-clip blend: twice the curves of the floor.
void BM_PlayerTwoStates(benchmark::State& state) {
    const int count = int(state.range(0));
    Players p(count, 2);
    for (auto _ : state) {
        p.frame();
        benchmark::ClobberMemory();
    }
    // Two playing states of two curves per target make four, so 1,000 objects show as 40,000.
    state.counters["curves/frame"] = count * 4 * kTargets;
}
BENCHMARK(BM_PlayerTwoStates)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMicrosecond);

// Animator state machines walking with root motion on.
void BM_AnimatorRootMotion(benchmark::State& state) {
    const int count = int(state.range(0));
    auto clips = clipSet();
    auto def = std::make_shared<ControllerDef>();
    def->parameters.push_back({"Forward", ParamType::Float, 1.0f, false});
    LayerDef base;
    base.name = "Base";
    base.defaultState = 0;
    // The clip name serves as both the state's name and its clip reference, so the lookup in
    // resolve below finds a clip for each state.
    for (const auto& c : clips) base.states.push_back({c->name, c->name, 1.0f, true});
    TransitionDef toIdle;
    toIdle.from = 1;
    toIdle.to = 0;
    // The 0 is the index of Forward in the parameters, as from and to are indexes into the states.
    // Forward is given 1.0 and never changed here, so the test against 0.1 adds its cost without
    // the transition being taken.
    toIdle.conditions.push_back({0, ConditionTest::Less, 0.1f});
    base.transitions.push_back(toIdle);
    def->layers.push_back(base);
    auto resolve = [&](const std::string& ref) -> std::shared_ptr<const Clip> {
        for (const auto& c : clips) if (c->name == ref) return c;
        return nullptr;
    };
    std::vector<Animator> animators;
    std::vector<Pose> poses;
    // The start offsets repeat every 97 animators: number 100 gets 3/97, about 0.03.
    for (int i = 0; i < count; ++i) {
        animators.push_back(std::move(*Animator::create(def, resolve)));
        (void)animators.back().play("Walk", 0, float(i % 97) / 97.0f);
        animators.back().setRootMotion(true);
        poses.emplace_back(targetPaths());
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            animators[i].advance(kDt);
            // No scene object takes the movement here, so it is only marked as used to keep its
            // computation in the measurement.
            benchmark::DoNotOptimize(animators[i].rootMotion());
            animators[i].evaluate(poses[i]);
        }
        benchmark::ClobberMemory();
    }
    state.counters["curves/frame"] = count * 2 * kTargets;
}
BENCHMARK(BM_AnimatorRootMotion)->Arg(kFewObjects)->Arg(kManyObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

