// Frame cost of the component path at the reference size (1280 x 720), offscreen: a scene of
// 2,000 lit objects as MeshRenderer components, one World::tick per iteration (the whole frame:
// the frame's passes, the render system collecting, culling and submitting every renderer, the
// renderer's shadow and scene passes, present). The same kind of field as render_bench's
// back-end cases, so the two figures sit side by side: the difference is what the components cost.
// "Strict" runs end each frame with glFinish so the software driver's work is inside the time;
// "Pipelined" runs do not, as the game loop does not.
// Counters: fps (from the median frame), p50_ms, p90_ms, p99_ms, and what was drawn.
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace cr;

enum class Shapes { LowPolyMix, Cubes };

struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

Rig& rig() {
    static Rig r = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Rig out;
        WindowDesc d;
        d.hidden = true;
        d.vsync = false;
        out.window = std::make_unique<Window>(d);
        out.renderer = std::make_unique<Renderer>();
        registerRenderTypes();
        return out;
    }();
    return r;
}

// The back-end benchmark's field as scene objects: rows on the ground ahead of a race-style camera,
// four colours, boxes, rocks (spheres) and posts (cylinders).
Camera& buildField(World& world, int count, Shapes shapes) {
    SceneObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 6, -12});
    Camera& camera = cam.addComponent<Camera>();
    SceneObject& ground = world.createObject("Ground");
    ground.transform().setLocalScale({30, 1, 30});
    auto& g = ground.addComponent<MeshRenderer>();
    g.mesh = PrimitiveMesh::Plane;
    g.colour = {0.5f, 0.75f, 0.3f, 1};
    g.castsShadow = false;
    const Colour colours[] = {{0.79f, 0.64f, 0.42f, 1}, {0.25f, 0.56f, 0.23f, 1}, {0.69f, 0.48f, 0.27f, 1}, {1.0f, 0.82f, 0.25f, 1}};
    const PrimitiveMesh mix[] = {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        float x = (i % side - side * 0.5f) * 2.2f;
        float z = (i / side) * 2.2f;
        float s = 0.6f + 0.5f * std::fmod(i * 0.618f, 1.0f);
        SceneObject& o = world.createObject("Prop");
        o.transform().setPosition({x, s * 0.5f, z});
        o.transform().setEulerAngles({0, i * 37.0f, 0});
        PrimitiveMesh m = shapes == Shapes::Cubes ? PrimitiveMesh::Cube : mix[i % 3];
        // Posts are half as tall as the primitive cylinder, as in the back-end field.
        o.transform().setLocalScale(m == PrimitiveMesh::Cylinder ? Vec3(s, s * 0.5f, s) : Vec3(s));
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = m;
        r.colour = colours[i % 4];
    }
    return camera;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::min<double>(v.size() - 1, std::floor(p * (v.size() - 1) + 0.5)));
    return v[i];
}

void runFrames(benchmark::State& state, int objects, Shapes shapes, bool shadows, bool finish) {
    Rig& r = rig();
    RenderSystem render(*r.renderer, *r.window);
    auto world = std::make_unique<World>();
    world->addSystem(&render);
    Camera& camera = buildField(*world, objects, shapes);
    render.lighting(*world).shadows = shadows;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The camera drifts so culling and the shadow fit change every frame.
        camera.transform().setPosition({std::sin(frame * 0.01f) * 4.0f, 6, -12});
        camera.transform().setEulerAngles({18, std::sin(frame * 0.013f) * 20.0f, 0});
        world->tick(1.0 / 60.0);
        if (finish) glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++frame;
    }
    glFinish();
    const double p50 = percentile(ms, 0.5);
    const RenderStats& st = r.renderer->stats();
    state.counters["fps"] = p50 > 0 ? 1000.0 / p50 : 0;
    state.counters["p50_ms"] = p50;
    state.counters["p90_ms"] = percentile(ms, 0.9);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["drawn"] = st.itemsDrawn;
    state.counters["submitted"] = render.lastFrame().submitted;
    state.counters["casters"] = st.shadowCasters;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["draw_calls"] = st.drawCalls + st.shadowDrawCalls;
    world.reset();
}

// The CPU side alone: the same world ticked by a render system without a GPU (collect and cull).
void BM_Component2000CullOnly(benchmark::State& state) {
    registerRenderTypes();
    RenderSystem render;
    World world;
    world.addSystem(&render);
    Camera& camera = buildField(world, 2000, Shapes::LowPolyMix);
    int frame = 0;
    for (auto _ : state) {
        camera.transform().setEulerAngles({18, std::sin(frame++ * 0.013f) * 20.0f, 0});
        world.tick(1.0 / 60.0);
    }
    state.counters["visible"] = render.lastFrame().visibleItems;
}

void BM_Component2000LitShadowed(benchmark::State& s) { runFrames(s, 2000, Shapes::LowPolyMix, true, true); }
void BM_Component2000LitNoShadows(benchmark::State& s) { runFrames(s, 2000, Shapes::LowPolyMix, false, true); }
void BM_Component2000CubesShadowed(benchmark::State& s) { runFrames(s, 2000, Shapes::Cubes, true, true); }
void BM_Component2000LitShadowedPipelined(benchmark::State& s) { runFrames(s, 2000, Shapes::LowPolyMix, true, false); }
void BM_Component2000CubesShadowedPipelined(benchmark::State& s) { runFrames(s, 2000, Shapes::Cubes, true, false); }

BENCHMARK(BM_Component2000CullOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Component2000LitShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Component2000LitNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Component2000CubesShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Component2000LitShadowedPipelined)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Component2000CubesShadowedPipelined)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
