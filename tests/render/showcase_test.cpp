#include "render_test_context.h"
#include "showcase_scene.h"

#include "engine/core/log.h"

namespace cr::test {
namespace {

// The whole look at the reference size. The screenshot lands in the test temp dir as
// critter_render_showcase.png for a person to look at.
TEST(ShowcaseTest, PictureBookSceneReadsWell) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    installLog(true);
    logCapture().clear();
    WindowDesc d;
    d.hidden = true;
    d.vsync = false;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    try {
        window = std::make_unique<Window>(d);
        renderer = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
        FAIL() << "no OpenGL ES 3.0 context on this machine (SDL offscreen driver): " << e.what();
    }
    ShowcaseScene scene(std::string(CR_RENDER_TEST_DATA) + "/fox.json");
    const glm::ivec2 size = window->drawableSize();
    renderer->beginFrame(size.x, size.y);
    scene.draw(*renderer, size.x, size.y);
    renderer->endFrame();
    const std::string path = ::testing::TempDir() + "critter_render_showcase.png";
    ASSERT_TRUE(window->saveScreenshot(path)) << path;

    Image img = readFramebuffer(size.x, size.y);
    int nearBlack = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.at(x, y);
            nearBlack += p[0] < 12 && p[1] < 12 && p[2] < 12;
        }
    EXPECT_EQ(nearBlack, 0) << "pure black pixels";
    const std::uint8_t* sky = img.at(size.x / 2, 100);
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_EQ(logCapture().count("GL error"), 0);
    const RenderStats& st = renderer->stats();
    EXPECT_EQ(st.cameras, 2);
    EXPECT_GT(st.itemsCulled, 0);  // the trees behind the camera's sides
    EXPECT_GT(st.sprites, 20);

    // Facing the sun: the disc in the sky and the flare over the frame.
    renderer->beginFrame(size.x, size.y);
    scene.drawTowardSun(*renderer);
    renderer->endFrame();
    ASSERT_TRUE(window->saveScreenshot(::testing::TempDir() + "critter_render_sun.png"));
    EXPECT_GE(renderer->stats().sprites, 7);
    EXPECT_EQ(logCapture().count("GL error"), 0);
}

}  // namespace
}  // namespace cr::test
