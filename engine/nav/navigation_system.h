#pragma once
// The world's navigation: bakes the scene's navmesh once its objects are live, keeps the crowd of
// NavAgents walking it, and moves their objects in the frame's navigation step (step 7).
//
// One system serves one world: `world.addSystem(&nav)`. A scene's navmesh is baked from every
// enabled NavSurface and NavObstacle on an active object, with the parameters of the scene file's
// "navigation" section; every bake (or, with a threshold set, every slower one) is stored in the
// cache directory under the content hash of its input, and later loads of the same content read it
// back, so an unchanged scene never bakes at its start.
#include "engine/core/system.h"
#include "engine/math/math.h"
#include "engine/nav/backend/nav_bake_params.h"
#include "engine/nav/backend/nav_debug_lines.h"
#include "engine/nav/backend/nav_mesh.h"
#include "engine/nav/backend/nav_query.h"
#include "engine/nav/backend/nav_world.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cr {

class NavAgent;
class World;

/// What the last bake did.
struct NavBakeReport {
    /// A bake (or cache load) was tried; false when the scene marks nothing walkable.
    bool attempted = false;
    /// A mesh came out of it.
    bool ok = false;
    bool loadedFromCache = false;
    bool storedToCache = false;
    /// Time of the bake or the cache load, milliseconds.
    double milliseconds = 0;
    /// Content key of the input and parameters.
    std::uint64_t hash = 0;
    /// The cache file used or written; empty without a cache directory.
    std::filesystem::path cacheFile;
    int surfaces = 0;
    int obstacles = 0;
    int polygons = 0;
    /// Why the bake failed; empty when it worked.
    std::string error;
};

class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // --- set-up --------------------------------------------------------------------------------
    /// Folder for baked meshes (the data directory's cache folder); empty (the default) never
    /// reads or writes a cache. The folder is made when the first mesh is stored.
    void setCacheDirectory(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
    const std::filesystem::path& cacheDirectory() const { return cacheDir_; }
    /// Bakes that take longer than this are stored in the cache, milliseconds (default 0: all).
    void setCacheThreshold(double milliseconds) { cacheThresholdMs_ = milliseconds; }
    double cacheThreshold() const { return cacheThresholdMs_; }
    /// Crowd capacity and search boxes, used from the next mesh on.
    void setWorldSettings(const NavWorldSettings& s) { worldSettings_ = s; }
    const NavWorldSettings& worldSettings() const { return worldSettings_; }

    /// Parameters for the bake that follows the current scene load (the "navigation" section
    /// hands them in). A scene without the section bakes with the defaults.
    void setSceneBakeParams(const NavBakeParams& params) { pendingParams_ = params; }
    /// Parameters of the current scene's bake.
    const NavBakeParams& bakeParams() const { return params_; }

    // --- meshes --------------------------------------------------------------------------------
    /// Bakes (or loads from the cache) the navmesh of what `world` marks now, with the current
    /// scene's parameters, and moves every agent onto it. False when there is no mesh after it.
    bool rebake(World& world);
    /// Uses a mesh made elsewhere (null: no mesh); the agents move onto it as after a bake.
    void setNavMesh(std::shared_ptr<NavMesh> mesh);

    bool hasNavMesh() const { return crowd_ != nullptr; }
    const NavMesh* navMesh() const { return mesh_.get(); }
    /// The crowd and its queries (nearest point, path, ray along the floor); null without a mesh.
    NavWorld* crowd() { return crowd_.get(); }
    const NavWorld* crowd() const { return crowd_.get(); }
    const NavQuery* query() const { return crowd_ ? &crowd_->query() : nullptr; }
    const NavBakeReport& lastBake() const { return report_; }

    /// Every polygon edge of the mesh for a debug view (empty without a mesh); computed once per
    /// mesh.
    const std::vector<NavDebugLine>& debugLines() const;
    /// The same with other colours, computed afresh.
    std::vector<NavDebugLine> debugLines(const NavDebugStyle& style) const;

    /// Agents that are started and switched on, in the crowd or not.
    int enlistedCount() const { return static_cast<int>(agents_.size()); }
    /// Agents in the crowd.
    int crowdCount() const { return crowd_ ? crowd_->agentCount() : 0; }

    // --- frame hooks ---------------------------------------------------------------------------
    void sceneLoaded(World& world, const Scene& scene) override;
    /// Hand-made moves of agents' objects become warps, the crowd moves by `dt` (scaled seconds;
    /// nothing moves at 0), then every agent's object gets its position (plus baseOffset) and
    /// facing.
    void navStep(World& world, float dt) override;

private:
    friend class NavAgent;
    void enlist(NavAgent& agent);
    void discharge(NavAgent& agent);
    /// Puts an enlisted agent into the crowd at `foot` (world units); false when it cannot.
    bool join(NavAgent& agent, const Vec3& foot);
    void leave(NavAgent& agent);
    void syncHandMoves();
    void writePoses();

    std::filesystem::path cacheDir_;
    double cacheThresholdMs_ = 0;
    NavWorldSettings worldSettings_;
    std::optional<NavBakeParams> pendingParams_;
    NavBakeParams params_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavWorld> crowd_;
    NavBakeReport report_;
    std::vector<NavAgent*> agents_;
    mutable std::vector<NavDebugLine> debugLines_;
    mutable bool debugLinesValid_ = false;
};

}  // namespace cr
