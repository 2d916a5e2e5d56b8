/*
 * Returns a navmesh for an input and parameters, either loaded from a cache file or freshly baked.
 * The file name comes from a hash of everything that shapes the mesh, so a changed input looks for
 * a different file and old ones need no invalidation. A cache that cannot be read or written costs
 * time but does not fail the call; the error comes from the bake alone.
 */
#include "engine/nav/backend/nav_cache.h"

#include "engine/assets/binary_file.h"
#include "engine/core/content_hash.h"
#include "engine/nav/backend/nav_mesh_file.h"

#include <DetourNavMesh.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>

namespace cr {

namespace {

// Bump when the bake itself changes in a way that alters its output.
constexpr std::uint32_t kBakeRevision = 1;

// Uses the steady clock, so adjusting the system time during a bake cannot distort the result.
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Detour's format constants are mixed in so that a library update that changes them leads to new
// file names instead of files in the old format.
std::uint64_t navContentHash(const NavBakeInput& input, const NavBakeParams& params) {
    Fnv1a64 h;
    h.addValue(kBakeRevision);
    h.addValue(static_cast<std::int32_t>(DT_NAVMESH_MAGIC));
    h.addValue(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    hashInto(h, params);
    hashInto(h, input);
    return h.value();
}

std::string navCacheFileName(std::uint64_t hash) {
    char name[32];
    // Zero-padded to 16 hex digits, so names have equal length: 255 gives
    // navmesh-00000000000000ff.bin. That is 28 characters plus the terminator, which fits the
    // 32-byte buffer.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
    return name;
}

NavBakeOrLoadResult bakeOrLoad(const NavBakeInput& input, const NavBakeParams& params,
                               const std::filesystem::path& cacheDir,
                               const NavCacheOptions& options) {
    const auto t0 = std::chrono::steady_clock::now();
    NavBakeOrLoadResult result;
    result.hash = navContentHash(input, params);
    // An empty directory turns off both loading and storing.
    const bool caching = !cacheDir.empty();
    if (caching) result.cacheFile = cacheDir / navCacheFileName(result.hash);

    bool damaged = false;
    if (caching) {
        std::vector<unsigned char> bytes;
        std::string unread;
        // A failed read counts as an ordinary miss: `unread` is not logged and `damaged` stays
        // false, so a quick bake is still not stored.
        if (readBinaryFile(result.cacheFile, bytes, unread)) {
            std::string why;
            if (auto mesh = readNavMeshFile(bytes, result.hash, &why)) {
                result.mesh = std::move(mesh);
                result.loadedFromCache = true;
                result.milliseconds = msSince(t0);
                return result;
            }
            spdlog::warn("navmesh cache file {} ignored ({}); baking again",
                         result.cacheFile.filename().string(), why);
            damaged = true;
        }
    }

    NavBakeResult baked = bakeNavMesh(input, params);
    result.mesh = std::move(baked.mesh);
    result.error = std::move(baked.error);
    // A damaged file is always replaced, however quick the bake, so it is not read again.
    if (result.mesh && caching &&
        (damaged || baked.milliseconds > options.minBakeMillisecondsToStore)) {
        // Reached by a damaged file or a bake strictly slower than the threshold. A failed write
        // is only logged, and the mesh is still returned.
        if (writeFileAtomically(result.cacheFile, writeNavMeshFile(*result.mesh, result.hash)))
            result.storedToCache = true;
        else
            spdlog::warn("navmesh cache file {} could not be written",
                         result.cacheFile.filename().string());
    }
    // Covers hashing, the load attempt and storing too, unlike baked.milliseconds, which the
    // threshold is compared with.
    result.milliseconds = msSince(t0);
    return result;
}

}  // namespace cr
