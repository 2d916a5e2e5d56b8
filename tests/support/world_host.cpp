/*
 * Runs a World without a screen for a test. The constructor opens the settings, makes the world,
 * builds the chosen systems and adds them in the order kept in order_, which holds bare pointers
 * while the unique_ptr members own. frames(), run() and until() all advance time through
 * World::tick(). Input queued on HostInput between frames waits in its lists until pollInput()
 * writes it into the world. The destructor walks order_ backwards once the objects and the world
 * are gone.
 */
#include "tests/support/world_host.h"

#include "engine/anim/animation_system.h"
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "engine/gui/gui_system.h"
#include "engine/input/input.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/render/debug_draw.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

#include <cmath>

namespace cr::test {

// --- HostInput ---------------------------------------------------------------------------------

void HostInput::press(const std::string& key) { pressed_.push_back(key); }

void HostInput::hold(const std::string& key) {
    held_.insert(key);
    // Cancels a release still waiting, so release() then hold() between two frames leaves the key
    // down.
    released_.erase(key);
}

void HostInput::release(const std::string& key) {
    // A key that is not held is ignored. hold() and release() with no frame between them leave
    // just the release, so the key never goes down.
    if (held_.erase(key)) released_.insert(key);
}

void HostInput::next(std::function<void(Input&)> fn) { once_.push_back(std::move(fn)); }

void HostInput::everyFrame(std::function<void(Input&, std::uint64_t)> fn) { every_ = std::move(fn); }

void HostInput::pollInput(World& world) {
    Input& in = world.input();
    // Last frame's presses go up first, so a key pressed again this frame is down again.
    for (const auto& k : releaseNext_) {
        in.setKey(k, false);
        in.setButton(k, false);
    }
    // Emptied before the next loop refills it: a key pressed before frame 1 goes down in 1 and up
    // in 2.
    releaseNext_.clear();
    for (const auto& k : pressed_) {
        in.setKey(k, true);
        in.setButton(k, true);
        releaseNext_.push_back(k);
    }
    pressed_.clear();
    for (const auto& k : released_) in.setKey(k, false);
    released_.clear();
    // Written again each frame, so a press() of the same key, let go above, does not end the hold.
    for (const auto& k : held_) in.setKey(k, true);
    // A one-shot may queue another for the frame after; this frame runs only the ones it found.
    auto once = std::move(once_);
    // A moved-from vector has no promised contents, so it is cleared before the callbacks can add
    // to it.
    once_.clear();
    for (auto& fn : once) fn(in);
    if (every_) every_(in, world.time().frameCount);
}

// --- WorldHost ---------------------------------------------------------------------------------

WorldHost::WorldHost(HostOptions options) {
    installLog(true);
    if (!options.assetRoots.empty()) Assets::instance().setRoots(options.assetRoots);
    if (options.clearAssetCache) Assets::instance().clearCache();
    settings_ = Settings::open(dataDir());
    world_ = std::make_unique<World>();
    world_->setSettings(settings_.get());
    world_->flags().headless = true;

    const unsigned s = options.systems;
    // The order of these checks sets the order of the systems, not the way the caller wrote the
    // bits: kHostAnimation | kHostPhysics still puts physics first.
    if (s & kHostInput) order_.push_back((input_ = std::make_unique<HostInput>()).get());
    if (s & kHostDebugLines) order_.push_back((debugLines_ = std::make_unique<DebugDraw>()).get());
    if (s & kHostPhysics) order_.push_back((physics_ = std::make_unique<PhysicsSystem>()).get());
    if (s & kHostNavigation) {
        navigation_ = std::make_unique<NavigationSystem>();
        // Where the runner keeps it: beside the settings, in the data folder.
        navigation_->setCacheDirectory(dataDir() / "navmesh-cache");
        order_.push_back(navigation_.get());
    }
    if (s & kHostAnimation) order_.push_back((animation_ = std::make_unique<AnimationSystem>()).get());
    if (s & kHostRender) {
        render_ = options.renderer && options.window ? std::make_unique<RenderSystem>(*options.renderer, *options.window)
                                                     : std::make_unique<RenderSystem>();
        order_.push_back(render_.get());
    }
    if (s & kHostUi) order_.push_back((ui_ = std::make_unique<ui::UiSystem>()).get());
    if (s & kHostGui) order_.push_back((gui_ = std::make_unique<GuiSystem>()).get());
    for (System* sys : order_) world_->addSystem(sys);
}

WorldHost::~WorldHost() {
    // 1. Objects with their callbacks, while the systems live; roots() lists the kept ones too.
    for (SceneObject* root : world_->roots()) world_->destroyNow(*root);
    // 2. The world and what it still holds.
    world_.reset();
    // 3. The systems, last added first.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        System* sys = *it;
        // order_ knows only the base type, so the owner is found by comparing addresses. Members
        // never filled or already reset hold null, and no entry of order_ is null, so they cannot
        // match.
        if (sys == gui_.get()) gui_.reset();
        else if (sys == ui_.get()) ui_.reset();
        else if (sys == render_.get()) render_.reset();
        else if (sys == animation_.get()) animation_.reset();
        else if (sys == navigation_.get()) navigation_.reset();
        else if (sys == physics_.get()) physics_.reset();
        else if (sys == debugLines_.get()) debugLines_.reset();
        else if (sys == input_.get()) input_.reset();
    }
    // 4. The store; its folder goes with dataDir_, the last member.
    settings_.reset();
}

void WorldHost::reopenSettings() {
    // The world lets go of the store before it closes, so it never points at a dead one, and the
    // old store closes before the new one opens the same file. References taken from settings()
    // earlier are no longer valid.
    world_->setSettings(nullptr);
    settings_.reset();
    settings_ = Settings::open(dataDir());
    world_->setSettings(settings_.get());
}

HostInput& WorldHost::input() { return need(input_, "input device"); }
DebugDraw& WorldHost::debugLines() { return need(debugLines_, "debug lines"); }
PhysicsSystem& WorldHost::physics() { return need(physics_, "physics system"); }
NavigationSystem& WorldHost::navigation() { return need(navigation_, "navigation system"); }
AnimationSystem& WorldHost::animation() { return need(animation_, "animation system"); }
RenderSystem& WorldHost::render() { return need(render_, "render system"); }
ui::UiSystem& WorldHost::ui() { return need(ui_, "UI system"); }
GuiSystem& WorldHost::gui() { return need(gui_, "GUI system"); }

std::string WorldHost::loadFile(const std::string& path) { return world_->scenes().loadNowFile(path); }

std::string WorldHost::loadJson(const std::string& text, const std::string& name) {
    try {
        auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(text, name));
        auto staged = SceneLoader::build(*world_, doc);
        // A FileError from parse or build skips this step, so a bad scene leaves the world as it
        // was. Other exceptions pass through to the test.
        SceneLoader::commit(*world_, staged);
        return {};
    } catch (const FileError& e) {
        return e.what();
    }
}

void WorldHost::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world_->tick(dt);
}

// Rounded because the division can fall just short: 0.3 / 0.1 gives 2.9999999999999996, which a
// plain cast would cut to 2 frames.
void WorldHost::run(double seconds, double dt) { frames(static_cast<int>(std::lround(seconds / dt)), dt); }

// done is asked only after a tick, so with zero seconds this returns false even if the condition
// already holds.
bool WorldHost::until(const std::function<bool()>& done, double seconds, double dt) {
    const double end = world_->time().unscaledTime + seconds;
    while (world_->time().unscaledTime < end) {
        world_->tick(dt);
        if (done()) return true;
    }
    return false;
}

SceneObject& WorldHost::at(const std::string& path) const {
    SceneObject* o = find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace cr::test
