#pragma once
// The headless world every area's tests run in: the engine's systems in the order the game's
// runner adds them, a settings store of its own in a temp folder, frame stepping at a fixed dt,
// input written at the input step as a device writes it, objects found by the path syntax of
// --probe, scene files and inline scene JSON, and one teardown order.
//
// Teardown, in this order (~WorldHost):
//   1. Every live object is destroyed with its callbacks (onDisable, onDestroy), those kept across
//      loads too, while every system still lives, as a scene switch in the game does.
//   2. The world goes: routines, the memory of the destroyed objects, its parts (input, scenes).
//   3. The systems go, in the reverse of the order they were added.
//   4. The settings store is closed and its temp folder removed.
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cr {
class AnimationSystem;
class DebugDraw;
class GuiSystem;
class Input;
class NavigationSystem;
class PhysicsSystem;
class RenderSystem;
class Renderer;
class Settings;
class Window;
namespace ui {
class UiSystem;
}
}  // namespace cr

namespace cr::test {

/// The systems a host can own. They are always added in the runner's frame order, which is the
/// order of these bits: the test's input device first, then debug lines, physics, navigation,
/// animation, rendering, the retained UI and the immediate-mode GUI.
enum HostSystem : unsigned {
    kHostInput = 1u << 0,
    kHostDebugLines = 1u << 1,
    kHostPhysics = 1u << 2,
    kHostNavigation = 1u << 3,
    kHostAnimation = 1u << 4,
    kHostRender = 1u << 5,
    kHostUi = 1u << 6,
    kHostGui = 1u << 7,
    /// The runner's set.
    kHostAllSystems = (1u << 8) - 1,
};

/// Writes into the world's input state at the input step (frame step 2), as SDL and input scripts
/// do: keys set between frames would lose their edge when the frame begins.
class HostInput final : public System {
public:
    /// The key and the button of that name go down at the next frame's input step and up at the
    /// one after.
    void press(const std::string& key);
    /// The key stays down from the next input step until release().
    void hold(const std::string& key);
    /// The key goes up at the next input step.
    void release(const std::string& key);
    /// Runs once, at the next input step.
    void next(std::function<void(Input&)> fn);
    /// Runs at every input step until replaced; `frame` counts from 1.
    void everyFrame(std::function<void(Input&, std::uint64_t frame)> fn);

    void pollInput(World& world) override;

private:
    std::vector<std::string> pressed_, releaseNext_;
    std::set<std::string> held_, released_;
    std::vector<std::function<void(Input&)>> once_;
    std::function<void(Input&, std::uint64_t)> every_;
};

struct HostOptions {
    /// HostSystem bits; the runner's whole set unless an area asks for less.
    unsigned systems = kHostAllSystems;
    /// Asset roots to set before anything loads; empty leaves the roots as they are.
    std::vector<std::filesystem::path> assetRoots;
    /// Empties the asset cache after setting the roots (a root that changed meaning in this
    /// program); the big generated scenes keep theirs between tests.
    bool clearAssetCache = false;
    /// Draws through these when both are given (the render tests' offscreen window); else the
    /// render system culls and draws nothing, as a headless run without screenshots does.
    Renderer* renderer = nullptr;
    Window* window = nullptr;
};

class WorldHost {
public:
    explicit WorldHost(HostOptions options = {});
    ~WorldHost();
    WorldHost(const WorldHost&) = delete;
    WorldHost& operator=(const WorldHost&) = delete;

    World& world() { return *world_; }
    Settings& settings() const { return *settings_; }
    /// The temp folder the settings store lives in (removed at teardown).
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }
    /// Closes the store and opens a new one on the same file, as the next start of the game sees it.
    void reopenSettings();

    // The systems; each throws std::logic_error when the host was made without it.
    HostInput& input();
    DebugDraw& debugLines();
    PhysicsSystem& physics();
    NavigationSystem& navigation();
    AnimationSystem& animation();
    RenderSystem& render();
    ui::UiSystem& ui();
    GuiSystem& gui();

    // --- scenes --------------------------------------------------------------------------------
    /// Loads a scene file at once (an asset path or a file system path) through the scene manager,
    /// as the runner loads its first scene. The error text, empty on success.
    std::string loadFile(const std::string& path);
    /// Builds scene JSON text (`{"objects": [...]}`) into the current scene, all or nothing. The
    /// error names `name`, line and column; empty on success.
    std::string loadJson(const std::string& text, const std::string& name = "scene.json");

    // --- frames --------------------------------------------------------------------------------
    /// `n` frames of `dt` seconds.
    void frames(int n, double dt = 1.0 / 60);
    /// Frames of `dt` for `seconds` (rounded to the nearest whole frame).
    void run(double seconds, double dt = 1.0 / 60);
    /// Frames until `done` holds after one, for at most `seconds` of unscaled time; whether it held.
    bool until(const std::function<bool()>& done, double seconds, double dt = 1.0 / 60);

    // --- objects by path, as --probe names them ("Canvas/Clock/Minutes") ------------------------
    SceneObject* find(const std::string& path) const { return world_->findByPath(path); }
    /// Throws std::runtime_error naming the path when there is no such object.
    SceneObject& at(const std::string& path) const;
    template <class T> T& get(const std::string& path) const {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

private:
    template <class T> T& need(const std::unique_ptr<T>& s, const char* name) const {
        if (!s) throw std::logic_error(std::string("this host was made without the ") + name);
        return *s;
    }

    /// First, so it goes last, after the store.
    TempDir dataDir_{"host"};
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<HostInput> input_;
    std::unique_ptr<DebugDraw> debugLines_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<NavigationSystem> navigation_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<GuiSystem> gui_;
    /// In the order they were added, for the reverse at teardown.
    std::vector<System*> order_;
    std::unique_ptr<World> world_;
};

}  // namespace cr::test
