#pragma once
// The animation step, the test assets and the meadow scene, for the component tests.
#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator_component.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "tests/support/world_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cr::test {

/// Records the messages that clip events send, and runs a hook in its frame step.
class AnimProbe : public Behaviour {
public:
    std::vector<std::string> footsteps;
    int lands = 0;
    int jumpsStarted = 0;
    /// Set when onFrameHook returned; stays false when the hook's callback was ended.
    bool hookFinished = false;
    std::function<void(AnimProbe&)> onFrameHook;

    void onFrame() override {
        if (!onFrameHook) return;
        hookFinished = false;
        onFrameHook(*this);
        hookFinished = true;
    }
    void Footstep(const std::string& side) { footsteps.push_back(side); }
    void Land(int n) { lands += n; }
    void JumpStarted() { ++jumpsStarted; }
};

/// Folder of the test assets (clips/, animators/, scenes/).
std::string assetDir();

/// Registers the animation types and AnimProbe, and points the asset cache at the test assets.
void setUpAnimationTypes();

/// The host with the animation step alone; scenes come from the test assets.
struct AnimWorld : WorldHost {
    AnimWorld() : WorldHost({.systems = kHostAnimation}) {}

    /// Loads a scene file of the test assets; fails the test on a file error.
    void load(const std::string& assetPath);
    Transform& tr(const std::string& path) { return at(path).transform(); }
};

inline void expectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

inline void expectRotation(const Quat& actual, const Quat& expected, float tol = 1e-4f) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tol);
}

}  // namespace cr::test
