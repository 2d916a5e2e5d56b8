/*
 * Builds the test geometry in code, bakes it with tiles of 64 cells unless told otherwise, and
 * steps a NavWorld frame by frame until a condition holds.
 */
#include "tests/nav/nav_fixtures.h"

#include "engine/nav/backend/nav_bake.h"

#include <cstdio>

namespace cr::navtest {

NavBakeInput flatGround(float half) {
    NavBakeInput in;
    in.addGround({-half, -half}, {half, half}, 0);
    return in;
}

NavBakeInput groundWithBox(float half, float cx, float cz, float hx, float hz) {
    NavBakeInput in = flatGround(half);
    in.addObstacleBox({cx, 1, cz}, {hx, 1, hz});
    return in;
}

NavBakeInput course(float size, int boxes, std::uint32_t seed) {
    NavBakeInput in;
    const float half = size / 2;
    in.addGround({-half, -half}, {half, half}, 0);
    std::uint32_t state = seed;
    // The state wraps modulo 2^32. Its upper 24 bits fit a float exactly, so the result is at
    // least 0 and stays below 1. Adding or reordering calls changes every later box.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < boxes; ++i) {
        // Keeps centres 6 units from the rim: size 60 gives -24 to 24. The size must therefore
        // exceed 12.
        const float x = (next() * 2 - 1) * (half - 6);
        const float z = (next() * 2 - 1) * (half - 6);
        const float hx = 0.5f + next() * 1.5f, hz = 0.5f + next() * 1.5f;
        // Half a turn is enough, as a rectangle looks the same after 180 degrees.
        const float yaw = next() * 3.14159265f;
        in.addObstacleBox({x, 0.75f, z}, {hx, 0.75f, hz}, glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    }
    return in;
}

NavBakeParams testParams() {
    NavBakeParams p;
    p.tileSize = 64;
    return p;
}

std::shared_ptr<NavMesh> bake(const NavBakeInput& input, const NavBakeParams& params) {
    NavBakeResult r = bakeNavMesh(input, params);
    // The reason goes to stderr because callers receive only the mesh pointer, which they check
    // for null.
    if (!r.mesh) std::fprintf(stderr, "fixture bake failed: %s\n", r.error.c_str());
    return r.mesh;
}

int runUntil(NavWorld& world, const std::function<bool()>& done, int maxFrames,
             const std::function<void()>& each) {
    // The condition is tested after a step, so one that already holds still costs a frame and
    // returns 1.
    for (int f = 1; f <= maxFrames; ++f) {
        world.update(kFrame);
        if (each) each();
        if (done()) return f;
    }
    return -1;
}

}  // namespace cr::navtest
