#pragma once
// Bake once, load afterwards: a bake is stored under its content hash, and a later bake of the same
// triangles with the same parameters reads the file instead. Every bake is stored by default: even
// a quick one costs a start more than reading it back does.
#include "engine/nav/backend/nav_bake.h"

#include <cstdint>
#include <filesystem>

namespace cr {

struct NavCacheOptions {
    /// Bakes taking longer than this are written to the cache, milliseconds (0: every bake).
    double minBakeMillisecondsToStore = 0;
};

struct NavBakeOrLoadResult {
    /// Null when the bake failed (no usable cache file either).
    std::shared_ptr<NavMesh> mesh;
    /// Why it failed; empty on success.
    std::string error;
    /// The mesh came from the cache file.
    bool loadedFromCache = false;
    /// A fresh bake was written to the cache file.
    bool storedToCache = false;
    /// Content key of the input and parameters.
    std::uint64_t hash = 0;
    /// Time of the load or the bake, milliseconds.
    double milliseconds = 0;
    /// The cache file used or written (empty without a cache directory).
    std::filesystem::path cacheFile;
};

/// Content key of an input baked with some parameters (thread count aside); includes the file
/// format and Detour's data version, so a library update never loads stale data.
std::uint64_t navContentHash(const NavBakeInput& input, const NavBakeParams& params);

/// Cache file name for a content key: "navmesh-" and 16 hex digits, ".bin". Made from the key
/// alone so nothing from outside ever lands in a path.
std::string navCacheFileName(std::uint64_t hash);

/// Loads the mesh cached under the content key of (input, params) in `cacheDir`, or bakes it. A
/// cache file that is missing, damaged or of another version is ignored (damaged ones are logged
/// and replaced by the fresh bake). An empty `cacheDir` always bakes and never writes.
NavBakeOrLoadResult bakeOrLoad(const NavBakeInput& input, const NavBakeParams& params,
                               const std::filesystem::path& cacheDir,
                               const NavCacheOptions& options = {});

}  // namespace cr
