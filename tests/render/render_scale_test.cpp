// The 3D view drawn offscreen at a lower render scale or multisampled, then put on the window: the
// picture keeps its framing, the 2D layer stays pixel-exact at full size, multisampling softens
// edges, and a wish the driver cannot meet falls back to what it can.
#include "render_test_context.h"

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/scene_target.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cr::test {
namespace {

class RenderScaleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        cube = std::make_unique<Mesh>(makeCube());
        red.colour = {0.9f, 0.1f, 0.1f, 1};
        red.lit = false;
        camera.position = {0, 0, -5};
    }

    // A cube turned 30 degrees (slanted edges), and a white 2D square at (10, 10) of 20 pixels.
    Image frame(float scale, int samples) {
        QualityLevers l;
        l.renderScale = scale;
        l.msaaSamples = samples;
        renderer->setQuality(l);
        renderer->beginFrame(size().x, size().y);
        const glm::mat4 world = glm::rotate(glm::mat4(1), glm::radians(30.0f), glm::vec3(0, 0, 1));
        renderer->submit({cube.get(), &red, world, false, 1});
        renderer->drawScene(camera);
        renderer->sprites().rect({10, 10, 20, 20}, {1, 1, 1, 1});
        renderer->endFrame();
        return grab();
    }

    // Pixels that are neither the cube's red nor the sky: the blend along the cube's edges.
    static int blendedEdgePixels(const Image& img) {
        int n = 0;
        for (int y = 40; y < img.height - 40; ++y)
            for (int x = img.width / 2 - 60; x < img.width / 2 + 60; ++x) {
                glm::ivec4 p = pixel(img, x, y);
                const bool red = p.x > 200 && p.z < 60;
                const bool sky = p.z > 150 && p.x < 220 && p.z > p.x;
                n += !red && !sky;
            }
        return n;
    }

    std::unique_ptr<Mesh> cube;
    Material red;
    CameraDesc camera;
};

TEST_F(RenderScaleTest, AScaledViewKeepsItsFramingAndThe2DLayerStaysSharp) {
    const Image full = frame(1.0f, 0);
    EXPECT_EQ(renderer->sceneFramebuffer(), 0u);  // nothing to gain: drawn straight into the window
    const Image half = frame(0.5f, 0);
    EXPECT_NE(renderer->sceneFramebuffer(), 0u);
    EXPECT_EQ(renderer->scenePixels(), size() / 2);
    ASSERT_EQ(half.width, full.width);
    // The same picture, up to the softer edges of the stretch.
    int differ = 0;
    for (int y = 0; y < full.height; y += 2)
        for (int x = 0; x < full.width; x += 2) {
            const glm::ivec4 a = pixel(full, x, y), b = pixel(half, x, y);
            differ += glm::any(glm::greaterThan(glm::abs(a - b), glm::ivec4(40)));
        }
    EXPECT_LT(differ, full.width * full.height / 4 / 50) << "more than 2% of the picture moved";
    EXPECT_EQ(pixel(half, full.width / 2, full.height / 2), pixel(full, full.width / 2, full.height / 2));
    // The 2D square is drawn after the stretch, at full size, to the pixel.
    for (const Image* img : {&full, &half}) {
        EXPECT_EQ(pixel(*img, 10, 10), glm::ivec4(255, 255, 255, 255));
        EXPECT_EQ(pixel(*img, 29, 29), glm::ivec4(255, 255, 255, 255));
        EXPECT_NE(pixel(*img, 30, 30), glm::ivec4(255, 255, 255, 255));
        EXPECT_NE(pixel(*img, 9, 9), glm::ivec4(255, 255, 255, 255));
    }
}

TEST_F(RenderScaleTest, MultisamplingSoftensTheEdgesAndSaysWhatTheDriverGave) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const Image plain = frame(1.0f, 0);
    EXPECT_EQ(renderer->msaaSamples(), 0);
    const Image smooth = frame(1.0f, 4);
    EXPECT_EQ(renderer->msaaSamples(), std::min(4, static_cast<int>(maxSamples)));
    if (maxSamples >= 4) EXPECT_GT(blendedEdgePixels(smooth), blendedEdgePixels(plain) + 50);
    // Multisampled and scaled together: the samples are resolved before the stretch.
    const Image both = frame(0.75f, 4);
    EXPECT_EQ(pixel(both, plain.width / 2, plain.height / 2), pixel(plain, plain.width / 2, plain.height / 2));
    EXPECT_EQ(pixel(both, 15, 15), glm::ivec4(255, 255, 255, 255));
}

TEST_F(RenderScaleTest, AWishPastTheDriverIsCutToWhatItHas) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    SceneTarget target({64, 32}, 1000);
    EXPECT_EQ(target.samples(), maxSamples);
    EXPECT_EQ(target.requestedSamples(), 1000);
    EXPECT_EQ(target.size(), glm::ivec2(64, 32));
    // Levers out of range are brought into it.
    QualityLevers silly;
    silly.renderScale = 0.01f;
    silly.msaaSamples = -3;
    renderer->setQuality(silly);
    EXPECT_EQ(renderer->quality().renderScale, 0.5f);
    EXPECT_EQ(renderer->quality().msaaSamples, 0);
}

}  // namespace
}  // namespace cr
