// Frame-step dispatch and routine resumes, each measured in the same run as its floor: a plain loop
// of virtual calls over the same behaviours, and raw coroutine resumes without the scheduler.
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <vector>

using namespace cr;

namespace {

// Does next to nothing in onFrame, so the measured time is the call and not the work.
struct Counter : Behaviour {
    int n = 0;
    void onFrame() override { ++n; }
};

// Counts before it suspends, so `resumes` includes the first entry into the loop.
struct Waiter : Behaviour {
    long resumes = 0;
    Routine loop() {
        for (;;) {
            ++resumes;
            co_await nextFrame();
        }
    }
};

using Clock = std::chrono::steady_clock;

// Both timed loops reach the same onFrame through a Behaviour pointer, so the difference is what
// the world adds around the virtual call. The counters use the clock readings, since the
// benchmark's own time spans both loops.
void BM_FrameStepDispatchVsFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<Behaviour*> plain;
    for (int i = 0; i < count; ++i) plain.push_back(&world.createObject("o").addComponent<Counter>());
    world.tick(0.016);  // everything has started
    double engineNs = 0, floorNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.runFrameStep();
        auto t1 = Clock::now();
        for (Behaviour* b : plain) b->onFrame();
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        floorNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        benchmark::ClobberMemory();
    }
    const double iters = static_cast<double>(state.iterations());
    // Spread over iterations and behaviours: 20 ms of engine time in 100 iterations of 10,000
    // behaviours gives 20 ns each.
    state.counters["engine_ns_per_behaviour"] = engineNs / iters / count;
    state.counters["floor_ns_per_behaviour"] = floorNs / iters / count;
    state.counters["ratio"] = engineNs / floorNs;
}
BENCHMARK(BM_FrameStepDispatchVsFloor)->Arg(10000);

// Has no destructor, so a temporary RawTask can go away while its coroutine frame lives on until
// destroy is called. It suspends at the start, so creating one runs none of its body.
struct RawTask {
    struct promise_type {
        RawTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};

// The frame holds a reference to the caller's counter, which must outlive every resume.
RawTask rawLoop(long& n) {
    for (;;) {
        ++n;
        co_await std::suspend_always{};
    }
}

void BM_RoutineResumeVsRaw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < count; ++i) {
        auto& w = world.createObject("w").addComponent<Waiter>();
        w.startRoutine(w.loop(), "loop");
        waiters.push_back(&w);
    }
    long rawCount = 0;
    std::vector<std::coroutine_handle<RawTask::promise_type>> raw;
    for (int i = 0; i < count; ++i) raw.push_back(rawLoop(rawCount).h);
    double engineNs = 0, rawNs = 0;
    for (auto _ : state) {
        // The frame number is moved on by hand, as runRoutines is called directly and not through
        // a tick.
        ++world.time().frameCount;
        auto t0 = Clock::now();
        world.runRoutines();
        auto t1 = Clock::now();
        for (auto h : raw) h.resume();
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // The raw loops never return, so their frames have to be destroyed here.
    for (auto h : raw) h.destroy();
    const double iters = static_cast<double>(state.iterations());
    state.counters["engine_ns_per_resume"] = engineNs / iters / count;
    state.counters["raw_ns_per_resume"] = rawNs / iters / count;
    state.counters["ratio"] = engineNs / rawNs;
    // Routines that never woke would look very fast, so the first waiter must show at least one
    // resume per iteration.
    if (waiters.front()->resumes < static_cast<long>(state.iterations())) state.SkipWithError("routines did not resume");
}
BENCHMARK(BM_RoutineResumeVsRaw)->Arg(10000);

}  // namespace
