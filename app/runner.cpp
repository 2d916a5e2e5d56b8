#include "app/runner.h"

#include "app/input_script.h"
#include "app/register_types.h"
#include "app/report.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    if (numeric) return world.scenes().loadNow(std::stoi(scene));
    if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") return world.scenes().loadNowFile(scene);
    return world.scenes().loadNowByName(scene);
}

bool writeReport(World& world, const RunOptions& o, double realSeconds, const std::vector<Probe>& probes) {
    if (o.reportFile.empty()) return true;
    std::ofstream out(o.reportFile);
    out << buildReport(world, realSeconds, probes).dump(2) << "\n";
    if (!out) {
        spdlog::error("cannot write the report to '{}'", o.reportFile);
        return false;
    }
    return true;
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

    std::optional<InputScript> script;
    if (!o.inputFile.empty()) {
        try {
            script = InputScript::load(o.inputFile);
        } catch (const FileError& e) {
            spdlog::error("{}", e.what());
            return kExitFileError;
        }
    }

    if (!o.headless) {
        // The windowed game needs the renderer, which plugs in here once it exists.
        spdlog::warn("the windowed game is not built yet; run with --headless");
        return kExitOk;
    }
    if (!o.screenshots.empty()) {
        spdlog::error("--screenshot needs the renderer, which is not built yet");
        return kExitFileError;
    }

    // Headless runs never touch the sound card; a machine without one plays silently.
    AudioDevice::instance().open(!o.headless);
    std::unique_ptr<Settings> settings = Settings::open(dataDirFor(o));
    World world;
    world.setSettings(settings.get());
    world.flags().headless = o.headless;
    world.flags().autopilot = o.autopilot;
    if (o.seed) world.random().seed(*o.seed);
    if (script) world.addSystem(&*script);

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

    const double dt = o.dt.value_or(1.0 / 60.0);
    // A headless run with no limit stops after ten minutes of simulated time, so a stuck run in CI
    // ends on its own.
    const long frameLimit = o.frames.value_or(o.seconds ? -1 : static_cast<long>(600.0 / dt));
    auto start = std::chrono::steady_clock::now();
    auto realSeconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    try {
        while (!world.quitRequested()) {
            if (frameLimit >= 0 && static_cast<long>(world.time().frameCount) >= frameLimit) break;
            if (o.seconds && world.time().unscaledTime + 1e-9 >= *o.seconds) break;
            world.tick(dt);
        }
    } catch (const std::exception& e) {
        spdlog::critical("engine error: {}", e.what());
        writeReport(world, o, realSeconds(), probes);
        return kExitEngineError;
    }
    if (!writeReport(world, o, realSeconds(), probes)) return kExitFileError;
    return kExitOk;
}

}  // namespace cr
