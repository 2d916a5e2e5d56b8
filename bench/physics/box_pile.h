#pragma once
// The pile both physics benchmarks drop: 1,000 boxes in a loose 10 × 10 × 10 stack onto a plane,
// stepped 250 times at 0.02 s until they settle, and the same pile in raw Bullet calls to compare
// against. Both runs report the pile's mean height at the end; the pile is still settling then and
// its height is chaotic (a millionth of a unit on one box moves it by up to 0.05), so the two agree
// to within that, not exactly.
#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace crbench {

inline constexpr int kBoxes = 1000;
inline constexpr int kSteps = 250;  // five seconds of 0.02 s steps
inline constexpr float kStep = 0.02f;  // seconds

struct Placing {
    glm::vec3 position;
    glm::quat rotation;
};

/// A 10 × 10 grid, ten layers high, each box nudged and turned a little so the pile tumbles.
std::vector<Placing> placings();
/// Mean y of the positions (world units).
float meanHeight(const std::vector<glm::vec3>& positions);
/// The pile in raw Bullet: a static ground box and 1 kg boxes, timed over the steps only.
void BM_RawBullet(benchmark::State& state);

}  // namespace crbench
