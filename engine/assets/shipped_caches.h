#pragma once
// Caches shipped with the game. The build bakes what a scene would bake at its first start (the
// race's navmesh, the collision tree of its ground) into the generated content's "baked" folder,
// laid out as a data folder's cache folders; at start-up each file a data folder lacks is copied in,
// so the first start on a new data folder is as quick as a later one. Nothing is trusted for being
// shipped: the navmesh and collision-tree readers check every file against the content key of what
// they are asked for, so a file that does not fit the content (the scene changed since the bake) is
// never read, and a damaged one is rebuilt and replaced as a damaged cache file always is.
#include <filesystem>
#include <string_view>

namespace cr {

/// The cache folders a data folder keeps and the shipped "baked" folder mirrors.
inline constexpr std::string_view kShippedCacheFolders[] = {"navmesh-cache", "collision-cache"};

/// A cache file's name as the caches make them: lowercase letters and '-', then 16 lowercase hex
/// digits, then ".bin" ("navmesh-00ff...bin", "bvh-...bin"). Nothing else is copied.
bool isCacheFileName(std::string_view name);

/// What one seeding did.
struct SeedCounts {
    int copied = 0;
    /// Already in the data folder (kept: it is as good, or the game's own newer one).
    int present = 0;
    /// Could not be copied (logged); the game builds it as if none had been shipped.
    int failed = 0;
};

/// Copies every cache file of `from` that `to` lacks, each through a temporary name renamed into
/// place, so an interrupted copy never leaves a half file under a cache name. Folders, links and
/// other names in `from` are left alone; a missing `from` copies nothing.
SeedCounts seedCacheFolder(const std::filesystem::path& from, const std::filesystem::path& to);

/// Seeds each of kShippedCacheFolders of `dataDir` from the same folder under `bakedDir`.
SeedCounts seedShippedCaches(const std::filesystem::path& bakedDir, const std::filesystem::path& dataDir);

}  // namespace cr
