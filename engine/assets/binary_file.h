#pragma once
// Whole binary files in and out: caches (navmesh, collision trees) and binary content (meshes).
// Reads are bounded so a huge or endless file cannot exhaust memory; writes go to a temporary file
// beside the target, renamed over it, so a crash mid-write never leaves a half file under the name.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace cr {

/// Largest file `readBinaryFile` takes by default, bytes (well above any mesh or cache we make).
inline constexpr std::size_t kMaxBinaryFileBytes = std::size_t{256} << 20;

/// Reads the whole file into `out`. False with `error` set (no file name in it: callers name the
/// file their own way) when it is missing, unreadable or larger than `maxBytes`.
bool readBinaryFile(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string& error,
                    std::size_t maxBytes = kMaxBinaryFileBytes);

/// Writes `bytes` as the whole file, atomically; makes the parent folder when missing. False when
/// any step failed (nothing is left under the name then, nor a temporary file).
bool writeFileAtomically(const std::filesystem::path& path, const void* bytes, std::size_t size);
inline bool writeFileAtomically(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

}  // namespace cr
