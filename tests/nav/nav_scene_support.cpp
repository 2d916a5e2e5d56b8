/*
 * Implements the scene fixture: it loads a scene into the host's world, finds objects and agents
 * by path, and ticks the world by fixed frames.
 */
#include "tests/nav/nav_scene_support.h"

#include "engine/nav/register_nav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace cr::navscene {

std::string dataDir() { return CR_NAV_TEST_DATA; }

// The host and the references into it are ready before this body runs. Types are registered here
// so that they are known before any load, and the empty cache directory turns caching off.
NavScene::NavScene() {
    registerNavigationTypes();
    nav.setCacheDirectory({});
}

std::string NavScene::load(const std::string& assetPath) { return host.loadFile(assetPath); }

// Returns a reference, so there is no null to hand back: the failure is recorded and the throw
// ends the test before the caller can use it.
SceneObject& NavScene::object(const std::string& path) {
    SceneObject* o = world.findByPath(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        throw std::runtime_error("no object " + path);
    }
    return *o;
}

NavAgent& NavScene::agent(const std::string& path) {
    // A missing object already throws in object(), so the message below means that the object
    // exists without the component.
    auto* a = object(path).getComponent<NavAgent>();
    if (!a) {
        ADD_FAILURE() << "no NavAgent on " << path;
        throw std::runtime_error("no NavAgent on " + path);
    }
    return *a;
}

void NavScene::tick(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(kFrame);
}

int NavScene::tickUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& each) {
    for (int f = 1; f <= maxFrames; ++f) {
        world.tick(kFrame);
        if (each) each();
        if (done()) return f;
    }
    return -1;
}

float planar(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace cr::navscene
