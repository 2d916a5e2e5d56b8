#pragma once
// The effects screen as a scene test loads it: the real scene file with its generated sprites and
// sounds, in the host with the render system (so laser shots know when they are off screen), keys
// pressed through the input step as the devices do, and what the audio heard.
#include "demo/demo.h"
#include "tests/support/world_host.h"

#include <string>
#include <vector>

namespace demo::test {

struct EffectsWorld : cr::test::WorldHost {
    /// Loads assets/scenes/effects.json; fails the test when it does not load.
    EffectsWorld();

    /// One frame of `dt` seconds.
    void frame(double dt = 1.0 / 60.0) { frames(1, dt); }
    /// Holds `key` down for one frame, then lets it go on the next.
    void tap(const std::string& key, double dt = 1.0 / 60.0);
    /// Clip names played since the scene loaded, in order.
    std::vector<std::string> played() const;

    Demo& demo() const { return *demo_; }

private:
    Demo* demo_ = nullptr;
};

}  // namespace demo::test
