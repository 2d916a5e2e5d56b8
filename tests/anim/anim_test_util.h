#pragma once
// Small builders shared by the animation tests.
#include "engine/anim/clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cr::anim::test {

/// A linear curve through (time, x) pairs, the value on x only.
Curve line(std::vector<std::pair<float, float>> keys, Interp interp = Interp::Linear);

/// A clip of one curve.
Clip oneCurveClip(std::string name, float length, WrapMode wrap, std::string target, Channel channel, Curve curve);

std::shared_ptr<const Clip> share(Clip clip);

inline void expectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

/// Same rotation (q and -q are the same).
inline void expectRotation(const glm::quat& actual, const glm::quat& expected, float tol = 1e-5f) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tol);
}

}  // namespace cr::anim::test
