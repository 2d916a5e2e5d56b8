#include "app/runner.h"

#include "app/frame_counts.h"
#include "app/frame_times.h"

#include "app/debug_feed.h"
#include "app/input_script.h"
#include "app/register_types.h"
#include "app/report.h"
#include "app/screenshots.h"
#include "engine/anim/animation_system.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/assets/shipped_caches.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/bindings.h"
#include "engine/platform/sound_output.h"
#include "engine/input/sdl_input.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/open_url.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/steady_clock.h"
#include "engine/platform/window_events.h"
#include "engine/render/debug_draw.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/imgui_gles_renderer.h"
#include "engine/ui/batch_painter.h"
#include "engine/ui/ui_system.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace cr {

namespace {

std::vector<std::filesystem::path> assetRoots() {
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("CR_ASSETS")) roots.emplace_back(env);
    roots.emplace_back(CR_ASSET_DIR);
    roots.emplace_back(CR_GENERATED_ASSET_DIR);
    return roots;
}

std::filesystem::path dataDirFor(const RunOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (char* pref = SDL_GetPrefPath("CritterRally", "critter-rally")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path() / "critter-rally-data";
}

/// Loads the first scene: a build index, a scene name, or a scene file.
std::string loadFirstScene(World& world, const std::string& scene) {
    if (scene.empty()) return world.scenes().loadNow(0);
    bool numeric = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
    if (numeric) {
        // Past the int range there is no such build index either; say so rather than overflow.
        int index = -1;
        auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        if (ec != std::errc() || end != scene.data() + scene.size()) return "no scene with build index " + scene;
        return world.scenes().loadNow(index);
    }
    if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") return world.scenes().loadNowFile(scene);
    return world.scenes().loadNowByName(scene);
}

/// Where the start's baked content came from: the navmesh of the current scene and the collision
/// trees of big meshes, read from the data folder's caches (filled from what the build shipped), or
/// built in this run.
nlohmann::json cacheReport(const NavigationSystem& navigation, PhysicsSystem& physics, const SeedCounts& seeded) {
    const NavBakeReport& bake = navigation.lastBake();
    const phys::MeshTreeCacheCounts& trees = physics.backend().meshTreeCacheCounts();
    return {{"navmesh", !bake.attempted ? "none" : bake.loadedFromCache ? "read" : bake.ok ? "baked" : "failed"},
            {"collisionTrees", {{"read", trees.loaded}, {"built", trees.stored}, {"rejected", trees.rejected}}},
            {"shippedFilesCopied", seeded.copied}};
}

bool writeReport(World& world, const RunOptions& o, double realSeconds, const std::vector<Probe>& probes,
                 const FrameCounts& counts, const RenderSystem& render, const nlohmann::json& caches) {
    if (o.reportFile.empty()) return true;
    nlohmann::json report = buildReport(world, realSeconds, probes);
    report["counts"] = counts.summary();
    // The quality the run drew at, and what the driver gave of its wish (a run that does not draw
    // has only the level).
    nlohmann::json graphics;
    if (render.quality()) graphics["quality"] = qualityName(*render.quality());
    if (const Renderer* r = render.renderer()) {
        graphics["renderScale"] = r->quality().renderScale;
        graphics["msaaSamples"] = r->msaaSamples();
        graphics["shadowMapSize"] = render.qualityLevers().shadowMapSize;
    }
    report["graphics"] = graphics;
    report["caches"] = caches;
    // Text from a damaged file or a probe need not be UTF-8; it is written with U+FFFD in place of
    // the bytes that are not, so the report stays valid JSON whatever it quotes.
    const std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::ofstream out(o.reportFile);
    out << text << "\n";
    if (!out) {
        spdlog::error("cannot write the report to '{}'", o.reportFile);
        return false;
    }
    return true;
}

/// The named buttons and axes: assets/input.json, or the built-in set when there is none.
InputBindings loadBindings() {
    auto file = Assets::instance().resolve("input.json");
    if (file.empty()) return InputBindings::defaults();
    return InputBindings::parse(JsonDoc::load(file.string(), "input.json"), SdlInput::isKeyName);
}

}  // namespace

int runGame(const RunOptions& o) {
    installLog(o.headless);
    registerAllTypes();
    Assets::instance().setRoots(assetRoots());

    std::vector<Probe> probes;
    for (const auto& text : o.probes) {
        Probe p;
        if (!parseProbe(text, p)) {
            spdlog::error("--probe '{}': expected PATH:Component.field", text);
            return kExitFileError;
        }
        probes.push_back(p);
    }

    Screenshots shots(o.screenshots);
    if (std::string err = shots.validate(); !err.empty()) {
        spdlog::error("{}", err);
        return kExitFileError;
    }

    std::optional<InputScript> script;
    InputBindings bindings;
    try {
        if (!o.inputFile.empty()) script = InputScript::load(o.inputFile);
        bindings = loadBindings();
        if (script) script->setBindings(bindings);
    } catch (const FileError& e) {
        spdlog::error("{}", e.what());
        return kExitFileError;
    }
    // The layer table is read before anything collides, so a broken file stops the start as every
    // other broken file does.
    if (!Assets::instance().resolve("physics.json").empty()) {
        if (std::string err = loadPhysicsLayers("physics.json"); !err.empty()) return kExitFileError;
    }

    // A headless run draws only for screenshots, and then offscreen with no display server; without
    // screenshots it never touches a GPU, a sound card or a browser.
    const bool draws = !o.headless || !shots.empty();
    if (o.headless) {
        setUrlOpener([](const std::string& url) {
            spdlog::info("headless: not opening \"{}\"", url);
            return true;
        });
    }
    const bool sound = !o.headless && soundOutputMayExist();
    if (!o.headless && !sound) spdlog::info("no sound card or sound server: playing silently");
    AudioDevice::instance().open(sound);
    const std::filesystem::path dataDir = dataDirFor(o);
    std::unique_ptr<Settings> settings = Settings::open(dataDir);

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (draws) {
        WindowDesc desc;
        desc.width = o.window ? o.window->first : 1280;
        desc.height = o.window ? o.window->second : 720;
        desc.resizable = !o.headless;
        desc.hidden = o.headless;
        desc.offscreenDriver = o.headless;
        desc.vsync = !o.headless;
        try {
            window = std::make_unique<Window>(desc);
            renderer = std::make_unique<Renderer>();
        } catch (const std::exception& e) {
            spdlog::critical("cannot draw the game: {}", e.what());
            return kExitEngineError;
        }
    }
    std::unique_ptr<RenderSystem> render = renderer ? std::make_unique<RenderSystem>(*renderer, *window)
                                                    : std::make_unique<RenderSystem>();
    // The graphics quality: --quality for this run, else the player's stored choice, else the
    // default for the driver (headless runs without a GPU take the software default, as CI's is).
    const bool softwareGl = !window || isSoftwareRenderer(window->glRenderer());
    const std::string chosen = !o.quality.empty() ? o.quality : settings->getString(std::string(kGraphicsQualityKey), "");
    render->setQuality(qualityFromStored(chosen, softwareGl));
    if (o.msaa) render->overrideMultisampling(*o.msaa);
    if (renderer)
        spdlog::info("graphics quality {} (render scale {}, {}x multisampling)", qualityName(*render->quality()),
                     renderer->quality().renderScale, renderer->quality().msaaSamples);
    render->setFrameDrawnHook([&](World& w) {
        shots.frameDrawn(static_cast<long>(w.time().frameCount), [&](const std::string& path) {
            bool ok = window->saveScreenshot(path);
            if (ok) spdlog::info("screenshot of frame {} written to '{}'", w.time().frameCount, path);
            return ok;
        });
    });
    DebugDraw debugLines;
    PhysicsSystem physics;
    NavigationSystem navigation;
    // What the build baked (the race's navmesh and ground tree) goes into a new data folder first,
    // so its first start reads them as a later start would.
    SeedCounts seeded;
    for (const std::filesystem::path& root : Assets::instance().roots()) {
        const SeedCounts c = seedShippedCaches(root / "baked", dataDir);
        seeded.copied += c.copied;
    }
    navigation.setCacheDirectory(dataDir / "navmesh-cache");
    // The ground's collision tree is built once per content and read back at later starts.
    physics.backend().setMeshTreeCache({dataDir / "collision-cache"});
    AnimationSystem animation;
    std::unique_ptr<WindowEvents> events;
    if (!o.headless) events = std::make_unique<WindowEvents>(*window, bindings);
    DebugFeed debugFeed(debugLines, physics, navigation);
    FrameCounts frameCounts(renderer.get(), *render, physics, navigation);
    ui::UiSystem uiSystem;
    GuiSystem guiSystem;
    std::unique_ptr<ui::BatchPainter> painter;
    std::unique_ptr<ImGuiGlesRenderer> guiRenderer;
    if (renderer) {
        painter = std::make_unique<ui::BatchPainter>(*renderer);
        uiSystem.setPainter(painter.get());
        guiRenderer = std::make_unique<ImGuiGlesRenderer>(guiSystem);
        guiSystem.setRenderer(guiRenderer.get());
    }
    if (window) {
        auto size = window->drawableSize();
        uiSystem.setScreenSize(size.x, size.y);
        guiSystem.setScreenSize(size.x, size.y);
    }
    if (events) {
        events->onResize([&](int w, int h) {
            uiSystem.setScreenSize(w, h);
            guiSystem.setScreenSize(w, h);
        });
        events->onTextInput([&](std::string_view utf8) { guiSystem.addTextInput(utf8); });
    }

    // Declared after everything it uses, so it goes first.
    World world;
    world.setSettings(settings.get());
    world.flags().headless = o.headless;
    world.flags().autopilot = o.autopilot;
    world.flags().autopilotBoosts = !o.noBoost;
    if (o.seed) world.random().seed(*o.seed);
    // The systems in frame order: devices, then scripted input over them, then the overlay
    // switch; physics, navigation and animation at their steps; the render system draws the
    // cameras. The UI system (engine/ui) and the GUI system (engine/gui) join after it, in that
    // order, so they paint over the 3D view, and the frame is shown after the GUI pass;
    // events->onResize gives them the window size and events->onTextInput the typed text.
    if (events) world.addSystem(events.get());
    if (script) world.addSystem(&*script);
    world.addSystem(&debugLines);
    if (o.drawEditor) debugLines.setEnabled(true);
    world.addSystem(&physics);
    world.addSystem(&navigation);
    world.addSystem(&animation);
    world.addSystem(&debugFeed);
    world.addSystem(render.get());
    world.addSystem(&uiSystem);
    world.addSystem(&guiSystem);
    world.addSystem(&frameCounts);

    try {
        world.scenes().loadBuildList("build.json");
    } catch (const FileError& e) {
        spdlog::error("{}", e.what());
        return kExitFileError;
    }
    if (std::string err = loadFirstScene(world, o.scene); !err.empty()) {
        spdlog::error("{}", err);
        return kExitFileError;
    }

    // Windowed, the frame time is the real time between frames unless --dt fixes it.
    const bool realTime = !o.headless && !o.dt;
    const double fixedDt = o.dt.value_or(1.0 / 60.0);
    // A headless run with no limit stops after ten minutes of simulated time, so a stuck run in CI
    // ends on its own; the windowed game runs until it is closed.
    const double tenMinutes = std::min(600.0 / fixedDt, static_cast<double>(std::numeric_limits<long>::max() / 2));
    const long frameLimit = o.frames.value_or(o.seconds || !o.headless ? -1 : static_cast<long>(tenMinutes));
    SteadyClock clock;
    double last = clock.now();
    const bool timing = !o.frameTimesFile.empty();
    FrameTimes frameTimes;
    auto writeFrameTimes = [&] {
        if (!timing) return true;
        const glm::ivec2 size = render->frameSize();
        return frameTimes.write(o.frameTimesFile, render->quality() ? qualityName(*render->quality()) : "", size.x, size.y);
    };
    int loadsSeen = world.scenes().loadsDone();
    try {
        while (!world.quitRequested()) {
            if (frameLimit >= 0 && static_cast<long>(world.time().frameCount) >= frameLimit) break;
            if (o.seconds && world.time().unscaledTime + 1e-9 >= *o.seconds) break;
            double dt = fixedDt;
            if (realTime) {
                double now = clock.now();
                dt = world.time().frameCount == 0 ? fixedDt : now - last;
                last = now;
            }
            if (timing) {
                const double wall0 = clock.now(), cpu0 = FrameTimes::processCpuSeconds(),
                             main0 = FrameTimes::threadCpuSeconds();
                world.tick(dt);
                frameTimes.add(static_cast<long>(world.time().frameCount), world.currentScene().buildIndex,
                               clock.now() - wall0, FrameTimes::processCpuSeconds() - cpu0,
                               FrameTimes::threadCpuSeconds() - main0);
            } else {
                world.tick(dt);
            }
            // A store that could not be written gets another chance at each scene load.
            if (world.scenes().loadsDone() != loadsSeen) {
                loadsSeen = world.scenes().loadsDone();
                settings->retry();
            }
        }
    } catch (const std::exception& e) {
        spdlog::critical("engine error: {}", e.what());
        writeReport(world, o, clock.now(), probes, frameCounts, *render, cacheReport(navigation, physics, seeded));
        writeFrameTimes();
        return kExitEngineError;
    }
    bool ok = true;
    for (const std::string& m : shots.missing(static_cast<long>(world.time().frameCount))) {
        spdlog::error("{}", m);
        ok = false;
    }
    if (!writeReport(world, o, clock.now(), probes, frameCounts, *render, cacheReport(navigation, physics, seeded))) return kExitFileError;
    if (!writeFrameTimes()) return kExitFileError;
    return ok ? kExitOk : kExitFileError;
}

}  // namespace cr
