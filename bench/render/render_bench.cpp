// Frame cost of the renderer on a window of the reference size (1280 x 720), offscreen.
// One benchmark iteration is one whole frame: submit, cull, shadow pass, opaque pass, sky, 2D
// text, present, and a glFinish so a threaded software driver's work is inside the time.
// The "Pipelined" runs leave out the glFinish, as the game loop does: the driver's threads then
// rasterise one frame while the next is prepared, and the time is the steady frame interval.
// Counters: fps (from the median frame), p50_ms, p90_ms, p99_ms, and what was drawn.
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/part_pose.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/text.h"
#include "engine/render/window.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cr;

enum class Shapes { LowPolyMix, Cubes };

struct Field {
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<DrawItem> items;
};

// `count` lit objects in four colours on a ground plane, in rows on the ground ahead of a
// race-style camera (most of them in view). The mix is the game's kind of prop: boxes
// (12 triangles), rocks (6 x 4 spheres, 36) and posts (6-sided cylinders, 24).
Field makeField(int count, Shapes shapes) {
    Field f;
    f.meshes.push_back(std::make_unique<Mesh>(makePlane(300, 300, 1)));
    f.meshes.push_back(std::make_unique<Mesh>(makeCube()));
    f.meshes.push_back(std::make_unique<Mesh>(makeSphere(0.5f, 6, 4)));
    f.meshes.push_back(std::make_unique<Mesh>(makeCylinder(0.5f, 1.0f, 6)));
    const glm::vec4 colours[] = {{0.5f, 0.75f, 0.3f, 1}, {0.79f, 0.64f, 0.42f, 1}, {0.25f, 0.56f, 0.23f, 1},
                                 {0.69f, 0.48f, 0.27f, 1}, {1.0f, 0.82f, 0.25f, 1}};
    for (const glm::vec4& c : colours) {
        f.materials.push_back(std::make_unique<Material>());
        f.materials.back()->colour = c;
    }
    f.items.push_back({f.meshes[0].get(), f.materials[0].get(), glm::mat4(1), false, 1});
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        float x = (i % side - side * 0.5f) * 2.2f;
        float z = (i / side) * 2.2f;
        float s = 0.6f + 0.5f * std::fmod(i * 0.618f, 1.0f);
        glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(x, s * 0.5f, z));
        m = glm::rotate(m, glm::radians(i * 37.0f), glm::vec3(0, 1, 0));
        m = glm::scale(m, glm::vec3(s));
        const Mesh* mesh = f.meshes[shapes == Shapes::Cubes ? 1 : 1 + i % 3].get();
        f.items.push_back({mesh, f.materials[1 + i % 4].get(), m, true, static_cast<std::uint64_t>(i + 2)});
    }
    return f;
}

struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Font> font;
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
        out.font = Font::load(systemFontPath(true));
        return out;
    }();
    return r;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(std::min<double>(v.size() - 1, std::floor(p * (v.size() - 1) + 0.5)));
    return v[i];
}

void runFrames(benchmark::State& state, int objects, Shapes shapes, bool shadows, bool finish = true) {
    Rig& r = rig();
    Field field = makeField(objects, shapes);
    const LightingDesc defaults;
    r.renderer->lighting() = defaults;
    r.renderer->lighting().shadows = shadows;
    CameraDesc camera;
    camera.position = {0, 6, -12};
    const glm::ivec2 size = r.window->drawableSize();
    TextStyle hud;
    hud.size = 44;
    hud.align = TextAlign::Centre;
    hud.effect = TextEffect::Outline;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The camera drifts so culling and the shadow fit change every frame.
        camera.position.x = std::sin(frame * 0.01f) * 4.0f;
        camera.rotation = eulerDegreesToQuat({18, std::sin(frame * 0.013f) * 20.0f, 0});
        r.renderer->beginFrame(size.x, size.y);
        for (const DrawItem& it : field.items) r.renderer->submit(it);
        r.renderer->drawScene(camera);
        drawText(r.renderer->sprites(), *r.font, "01:23", {size.x * 0.5f, 16.0f}, hud);
        r.renderer->endFrame();
        r.window->present();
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
    state.counters["casters"] = st.shadowCasters;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["draw_calls"] = st.drawCalls + st.shadowDrawCalls;
}

void BM_FrameSkyAndGround(benchmark::State& s) { runFrames(s, 0, Shapes::LowPolyMix, true); }
void BM_Frame2000LitShadowed(benchmark::State& s) { runFrames(s, 2000, Shapes::LowPolyMix, true); }
void BM_Frame2000LitNoShadows(benchmark::State& s) { runFrames(s, 2000, Shapes::LowPolyMix, false); }
void BM_Frame2000CubesShadowed(benchmark::State& s) { runFrames(s, 2000, Shapes::Cubes, true); }
void BM_Frame5000CubesNoShadows(benchmark::State& s) { runFrames(s, 5000, Shapes::Cubes, false); }
void BM_Frame2000LitShadowedPipelined(benchmark::State& s) { runFrames(s, 2000, Shapes::LowPolyMix, true, false); }

BENCHMARK(BM_FrameSkyAndGround)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame2000LitShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Frame2000LitNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Frame2000CubesShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Frame5000CubesNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);
BENCHMARK(BM_Frame2000LitShadowedPipelined)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
