#pragma once
// The effects screen as a scene test loads it: the real scene file with its generated sprites and
// sounds, in a headless world with the render system (so laser shots know when they are off
// screen), keys pressed through the input step as the devices do, and what the audio heard.
#include "demo/demo.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace demo::test {

/// Writes into the input state during the input step, as SDL and input scripts do.
struct KeyDevice final : cr::System {
    std::set<std::string> held;
    void pollInput(cr::World& w) override;
};

struct EffectsWorld {
    /// Loads assets/scenes/effects.json; fails the test when it does not load.
    EffectsWorld();
    ~EffectsWorld();

    /// One frame of `dt` seconds.
    void frame(double dt = 1.0 / 60.0);
    /// Frames for `seconds`.
    void run(double seconds, double dt = 1.0 / 60.0);
    /// Holds `key` down for one frame, then lets it go on the next.
    void tap(const std::string& key, double dt = 1.0 / 60.0);
    /// Frames until `done` or `seconds` have passed; whether it came true.
    bool until(const std::function<bool()>& done, double seconds, double dt = 1.0 / 60.0);
    /// Clip names played since the scene loaded, in order.
    std::vector<std::string> played() const;

    Demo& demo() const { return *demo_; }

    cr::RenderSystem render;
    KeyDevice keys;
    cr::World world;

private:
    Demo* demo_ = nullptr;
};

}  // namespace demo::test
