#pragma once
// The navmesh cache file: a checked header, then the layout and the Detour tiles. Anything damaged
// (short, wrong magic, wrong version, wrong key, bad checksum, tiles that do not add up) reads as
// "no mesh" with the reason, never as a half mesh.
#include "engine/nav/backend/nav_mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cr {

/// File bytes for `mesh`, stamped with the content key `hash`.
std::vector<unsigned char> writeNavMeshFile(const NavMesh& mesh, std::uint64_t hash);

/// The mesh stored in `bytes` when they are whole and were stamped with `expectedHash`; else null
/// with `why` set.
std::unique_ptr<NavMesh> readNavMeshFile(const std::vector<unsigned char>& bytes,
                                         std::uint64_t expectedHash, std::string* why);

}  // namespace cr
