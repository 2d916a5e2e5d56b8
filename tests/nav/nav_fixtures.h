#pragma once
// Small navmesh inputs built in code, shared by the navigation tests and benchmarks.
#include "engine/nav/backend/nav_bake_input.h"
#include "engine/nav/backend/nav_bake_params.h"
#include "engine/nav/backend/nav_mesh.h"
#include "engine/nav/backend/nav_world.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace cr::navtest {

/// Flat ground from -half to +half on x and z at height 0 (world units).
NavBakeInput flatGround(float half);
/// Flat ground with one obstacle box standing on it, centred at (cx, cz), half extents hx, hz and
/// height 2 (world units).
NavBakeInput groundWithBox(float half, float cx, float cz, float hx, float hz);
/// A square course of `size` × `size` world units with `boxes` obstacle boxes (1 to 4 units wide,
/// 1.5 high) spread by a fixed seed, so every run bakes the same mesh.
NavBakeInput course(float size, int boxes, std::uint32_t seed = 7);
/// Parameters for the small test meshes (default agent, tiles of 64 cells).
NavBakeParams testParams();
/// Bakes with `params` and fails the calling test (null result) when the bake fails.
std::shared_ptr<NavMesh> bake(const NavBakeInput& input, const NavBakeParams& params = testParams());

inline constexpr float kFrame = 1.0f / 60.0f;

/// Steps `world` a frame at a time (kFrame seconds) until `done` holds, calling `each` after every
/// step; returns the frames run, or -1 when `maxFrames` pass first.
int runUntil(NavWorld& world, const std::function<bool()>& done, int maxFrames,
             const std::function<void()>& each = {});

}  // namespace cr::navtest
