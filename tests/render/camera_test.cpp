#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/part_pose.h"
#include "engine/render/shadow_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cr {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraTest, PositiveYawTurnsForwardToTheRight) {
    CameraDesc c;
    c.rotation = eulerDegreesToQuat({0, 90, 0});
    expectNear(cameraForward(c), {1, 0, 0});
    c.rotation = eulerDegreesToQuat({0, -90, 0});
    expectNear(cameraForward(c), {-1, 0, 0});
    // Positive pitch looks down (turns +Z toward -Y) in a left-handed world.
    c.rotation = eulerDegreesToQuat({90, 0, 0});
    expectNear(cameraForward(c), {0, -1, 0});
}

TEST(CameraTest, EulerAppliesZThenXThenY) {
    glm::vec3 d(20, 30, 40);
    glm::quat q = eulerDegreesToQuat(d);
    glm::quat z = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    glm::quat x = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    glm::quat y = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    glm::vec3 v(0.3f, -0.2f, 0.9f);
    expectNear(q * v, y * (x * (z * v)));
}

TEST(CameraTest, ViewMatrixPutsTheCameraAtTheOriginLookingAlongZ) {
    CameraDesc c;
    c.position = {3, 2, -5};
    c.rotation = eulerDegreesToQuat({0, 90, 0});
    glm::mat4 v = viewMatrix(c);
    expectNear(glm::vec3(v * glm::vec4(c.position, 1)), {0, 0, 0});
    // A point one unit to the camera's forward (world +X) is at view (0, 0, 1).
    expectNear(glm::vec3(v * glm::vec4(c.position + glm::vec3(1, 0, 0), 1)), {0, 0, 1});
}

TEST(CameraTest, ProjectionKeepsNearAndFarAtTheDepthLimits) {
    CameraDesc c;
    c.nearClip = 0.5f;
    c.farClip = 100.0f;
    glm::mat4 p = projectionMatrix(c, 16.0f / 9.0f);
    glm::vec4 n = p * glm::vec4(0, 0, 0.5f, 1);
    glm::vec4 f = p * glm::vec4(0, 0, 100.0f, 1);
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-5f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-4f);
    // Top edge of the view at the vertical field of view.
    float h = std::tan(glm::radians(30.0f)) * 10.0f;
    glm::vec4 top = p * glm::vec4(0, h, 10.0f, 1);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-5f);
}

TEST(CameraTest, WorldToScreenUsesTopLeftPixelsAndTheViewport) {
    CameraDesc c;
    c.position = {0, 0, -10};
    auto centre = worldToScreen(c, 1280, 720, {0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre->z, 10.0f, 1e-4f);
    auto up = worldToScreen(c, 1280, 720, {0, 1, 0});
    ASSERT_TRUE(up);
    EXPECT_LT(up->y, 360.0f);  // above the centre is a smaller y
    auto right = worldToScreen(c, 1280, 720, {1, 0, 0});
    EXPECT_GT(right->x, 640.0f);
    EXPECT_FALSE(worldToScreen(c, 1280, 720, {0, 0, -20}));
    c.viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // top-right quarter
    auto q = worldToScreen(c, 1280, 720, {0, 0, 0});
    EXPECT_NEAR(q->x, 960.0f, 1e-3f);
    EXPECT_NEAR(q->y, 180.0f, 1e-3f);
}

TEST(CameraTest, ViewportPixels) {
    EXPECT_EQ(viewportPixels({}, 1280, 720), glm::ivec4(0, 0, 1280, 720));
    EXPECT_EQ(viewportPixels({0.75f, 0.7f, 0.25f, 0.3f}, 1280, 720), glm::ivec4(960, 504, 320, 216));
    EXPECT_EQ(viewportPixels({0.5f, 0, 0, 0}, 100, 100), glm::ivec4(50, 0, 1, 1));
    EXPECT_FLOAT_EQ(viewportAspect({0, 0, 0.5f, 1}, 1280, 720), 640.0f / 720.0f);
}

TEST(FrustumTest, SpheresInsideTouchingAndOutside) {
    CameraDesc c;  // at the origin looking along +Z, 60 degrees
    c.farClip = 100;
    Frustum f = Frustum::fromMatrix(projectionMatrix(c, 1.0f) * viewMatrix(c));
    struct Case { glm::vec3 centre; float radius; bool inside; };
    const Case cases[] = {
        {{0, 0, 10}, 1, true},      // ahead
        {{0, 0, -10}, 1, false},    // behind
        {{0, 0, -0.5f}, 1, true},   // straddles the camera
        {{0, 0, 150}, 1, false},    // past the far plane
        {{0, 0, 100.5f}, 1, true},  // touching the far plane
        {{50, 0, 10}, 1, false},    // far right
        {{6.3f, 0, 10}, 1, true},   // just over the right edge (tan 30 * 10 = 5.77), within reach
        {{0, -40, 10}, 5, false},   // below
    };
    for (const Case& k : cases)
        EXPECT_EQ(f.intersectsSphere(k.centre, k.radius), k.inside)
            << k.centre.x << "," << k.centre.y << "," << k.centre.z;
}

TEST(FrustumTest, TransformedSphereGrowsWithTheLargestScale) {
    glm::vec3 c;
    float r;
    glm::mat4 m = glm::mat4(1);
    m[0] *= 2.0f;
    m[1] *= 5.0f;
    m[3] = glm::vec4(1, 2, 3, 1);
    transformSphere(m, {1, 0, 0}, 0.5f, c, r);
    EXPECT_EQ(c, glm::vec3(3, 2, 3));
    EXPECT_FLOAT_EQ(r, 2.5f);
}

TEST(ShadowFitTest, CoversTheViewUpToTheShadowDistance) {
    CameraDesc c;
    c.position = {5, 3, -8};
    c.rotation = eulerDegreesToQuat({15, 30, 0});
    const glm::vec3 sun(0.45f, -0.78f, 0.42f);
    ShadowFit fit = fitSunShadow(c, 16.0f / 9.0f, sun, 40.0f, 2048);
    EXPECT_GT(fit.texelSize, 0.0f);
    // Points in the view nearer than the shadow distance land inside the map.
    glm::mat4 worldFromClip = glm::inverse(projectionMatrix(c, 16.0f / 9.0f) * viewMatrix(c));
    for (float d : {1.0f, 10.0f, 39.0f}) {
        for (glm::vec2 ndc : {glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(0, 0), glm::vec2(1, -1)}) {
            glm::vec3 dir = glm::normalize(glm::vec3(worldFromClip * glm::vec4(ndc, 1, 1)) /
                                               (worldFromClip * glm::vec4(ndc, 1, 1)).w -
                                           c.position);
            float along = glm::dot(dir, cameraForward(c));
            glm::vec3 p = c.position + dir * (d / along);
            glm::vec4 s = fit.clipFromWorld * glm::vec4(p, 1);
            EXPECT_LE(std::abs(s.x / s.w), 1.0f);
            EXPECT_LE(std::abs(s.y / s.w), 1.0f);
            EXPECT_LE(std::abs(s.z / s.w), 1.0f);
        }
    }
    // A caster up toward the sun from a visible point still lands in the map's depth range.
    glm::vec3 ground = c.position + cameraForward(c) * 10.0f;
    glm::vec4 s = fit.clipFromWorld * glm::vec4(ground - glm::normalize(sun) * 20.0f, 1);
    EXPECT_GE(s.z / s.w, -1.0f);
}

TEST(ShadowFitTest, MovesOnlyInWholeTexels) {
    CameraDesc a;
    a.position = {0, 2, 0};
    CameraDesc b = a;
    b.position.x += 0.0137f;
    const glm::vec3 sun(0.45f, -0.78f, 0.42f);
    ShadowFit fa = fitSunShadow(a, 1.5f, sun, 40.0f, 1024);
    ShadowFit fb = fitSunShadow(b, 1.5f, sun, 40.0f, 1024);
    ASSERT_FLOAT_EQ(fa.texelSize, fb.texelSize);
    // The world origin sits on a texel corner in both, so the grids coincide.
    for (const ShadowFit* f : {&fa, &fb}) {
        glm::vec4 o = f->clipFromWorld * glm::vec4(0, 0, 0, 1);
        float tx = o.x * 512.0f, ty = o.y * 512.0f;
        EXPECT_NEAR(tx, std::round(tx), 2e-3f);
        EXPECT_NEAR(ty, std::round(ty), 2e-3f);
    }
}

}  // namespace
}  // namespace cr
