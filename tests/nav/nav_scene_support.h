#pragma once
// Shared by the navigation component tests: the host with its navigation system, scenes loaded from
// tests/nav/data, frame stepping, and scratch directories for the navmesh cache.
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_host.h"

#include <filesystem>
#include <functional>
#include <string>

namespace cr::navscene {

inline constexpr double kFrame = 1.0 / 60.0;

/// tests/nav/data, the asset root of these tests.
std::string dataDir();

/// Scratch folders for the navmesh cache.
using TempDir = test::TempDir;

/// The host with the navigation system alone; navigation types registered and assets rooted at
/// dataDir(). Bakes are cached only where a test sets a cache directory.
struct NavScene {
    test::WorldHost host{{.systems = test::kHostNavigation, .assetRoots = {dataDir()}, .clearAssetCache = true}};
    World& world = host.world();
    NavigationSystem& nav = host.navigation();

    NavScene();
    /// Loads a scene file at once (asset path, "scenes/yard.json"); the error text, empty on success.
    std::string load(const std::string& assetPath);
    /// The agent on the object at `path`; fails the test (throws) when there is none.
    NavAgent& agent(const std::string& path);
    SceneObject& object(const std::string& path);
    Vec3 position(const std::string& path) { return object(path).transform().position(); }
    /// Runs `frames` frames of kFrame real seconds.
    void tick(int frames = 1);
    /// Runs frames until `done` holds (checked after each frame, after `each`); the frames run, or
    /// -1 when `maxFrames` pass first.
    int tickUntil(const std::function<bool()>& done, int maxFrames, const std::function<void()>& each = {});
};

/// Ground-plane distance, world units.
float planar(const Vec3& a, const Vec3& b);

}  // namespace cr::navscene
