/*
 * Supplies the shared course mesh and the repeatable random points that the crowds start from and
 * head for.
 */
#include "bench/nav/nav_bench_course.h"

#include "engine/nav/backend/nav_bake.h"
#include "tests/nav/nav_fixtures.h"

#include <cstdio>
#include <cstdlib>

namespace cr::navbench {

std::shared_ptr<NavMesh> courseMesh() {
    // The static's initializer runs on the first call only; later callers share that mesh.
    static std::shared_ptr<NavMesh> mesh = [] {
        NavBakeResult r = bakeNavMesh(navtest::course(kCourseSize, kCourseBoxes), NavBakeParams{});
        if (!r.mesh) {
            std::fprintf(stderr, "course bake failed: %s\n", r.error.c_str());
            std::abort();
        }
        return r.mesh;
    }();
    return mesh;
}

glm::vec3 Points::next(float extent) {
    auto unit = [&] {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is in [0,
        // 1).
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    };
    const float x = (unit() - 0.5f) * extent;
    const float z = (unit() - 0.5f) * extent;
    return {x, 0, z};
}

}  // namespace cr::navbench
