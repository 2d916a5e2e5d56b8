// CPU cost of particles per frame: 10 emitters of 50 live particles each (500 in all), with
// gravity, drag, colour and size over life, in a world with a camera and the render system. One
// World::tick per iteration: every emitter's step in the late frame step, and the render system
// culling their batches. "WithInstances" also builds every particle's quad as a drawn frame does
// (position, size and colour over life), which is all the CPU work a drawn frame adds. No GPU, so
// the figure is the engine's own cost, not the driver's. Goal: under 0.1 ms per frame.
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace cr;

struct Field {
    RenderSystem render;
    World world;
    std::vector<ParticleEmitter*> emitters;

    Field() {
        registerRenderTypes();
        world.addSystem(&render);
        SceneObject& cam = world.createObject("Main Camera");
        cam.transform().setPosition({0, 2, -12});
        cam.addComponent<Camera>();
        for (int i = 0; i < 10; ++i) {
            SceneObject& o = world.createObject("Emitter");
            o.transform().setPosition({(i - 4.5f) * 1.5f, 0, 0});
            auto& e = o.addComponent<ParticleEmitter>();
            e.rate = 50;
            e.lifetime = {1, 1};
            e.speed = {1, 3};
            e.size = {0.1f, 0.3f};
            e.spin = {-90, 90};
            e.gravity = 4;
            e.drag = 0.5f;
            e.colourOverLife = {{1, 1, 0.8f, 1}, {1, 0.8f, 0.2f, 1}, {1, 0.3f, 0.1f, 0}};
            e.sizeOverLife = {1, 0.2f};
            emitters.push_back(&e);
        }
        // Into the steady state: as many born as die each frame.
        for (int f = 0; f < 180; ++f) world.tick(1.0 / 60.0);
    }
    int particles() const {
        int n = 0;
        for (const ParticleEmitter* e : emitters) n += e->particleCount();
        return n;
    }
};

void run(benchmark::State& state, bool instances) {
    Field field;
    std::size_t built = 0;
    for (auto _ : state) {
        field.world.tick(1.0 / 60.0);
        if (instances)
            for (ParticleEmitter* e : field.emitters) built += e->buildInstances().size();
    }
    benchmark::DoNotOptimize(built);
    state.counters["particles"] = field.particles();
    state.counters["emitters"] = static_cast<double>(field.emitters.size());
}

void BM_Particles500In10Emitters(benchmark::State& state) { run(state, false); }
void BM_Particles500In10EmittersWithInstances(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_Particles500In10Emitters)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Particles500In10EmittersWithInstances)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
