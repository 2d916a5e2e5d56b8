#pragma once
// The course the navigation benchmarks run on: 400 × 400 units with 300 obstacle boxes, baked
// once per process with the default parameters.
#include "engine/nav/backend/nav_bake_params.h"
#include "engine/nav/backend/nav_mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace cr::navbench {

inline constexpr float kCourseSize = 400;
inline constexpr int kCourseBoxes = 300;

std::shared_ptr<NavMesh> courseMesh();

/// Deterministic points for starts and goals.
class Points {
public:
    explicit Points(std::uint32_t seed) : state_(seed) {}
    /// Uniform over a square of side `extent` centred on the origin (y = 0).
    glm::vec3 next(float extent);

private:
    std::uint32_t state_;
};

}  // namespace cr::navbench
