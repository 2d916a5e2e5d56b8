// Two things the back end does for the components: transparent items in sort order before
// distance, and a fog colour of its own instead of the sky's.
#include "render_test_context.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cr::test {
namespace {

glm::mat4 at(const glm::vec3& p, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(scale));
}

class DrawOrderFogTest : public RenderTest {
protected:
    Image frame(const std::vector<DrawItem>& items, const CameraDesc& camera) {
        renderer->beginFrame(size().x, size().y);
        for (const DrawItem& i : items) renderer->submit(i);
        renderer->drawScene(camera);
        renderer->endFrame();
        return grab();
    }
};

TEST_F(DrawOrderFogTest, SortOrderComesBeforeDistance) {
    auto quad = std::make_unique<Mesh>(makeQuad(2, 2));
    Material red, blue;
    for (Material* m : {&red, &blue}) {
        m->transparent = true;
        m->lit = false;
        m->fog = false;
    }
    red.colour = {1, 0, 0, 0.5f};
    blue.colour = {0, 0, 1, 0.5f};
    CameraDesc cam;
    cam.position = {0, 0, -5};
    cam.clear = ClearMode::SolidColour;
    cam.clearColour = {0, 0, 0, 1};
    struct Case { int nearOrder, farOrder; int expectRed, expectBlue; };
    // Blue is near, red far. Equal orders: back to front, blue on top. A higher order for the far
    // red draws it last, on top.
    const Case cases[] = {{0, 0, 64, 128}, {0, 1, 128, 64}, {-3, 2, 128, 64}, {5, 1, 64, 128}};
    for (const Case& c : cases) {
        DrawItem nearItem{quad.get(), &blue, at({0, 0, -2})};
        nearItem.sortOrder = c.nearOrder;
        DrawItem farItem{quad.get(), &red, at({0, 0, 0})};
        farItem.sortOrder = c.farOrder;
        Image img = frame({nearItem, farItem}, cam);
        glm::ivec4 p = pixel(img, img.width / 2, img.height / 2);
        EXPECT_NEAR(p.x, c.expectRed, 3) << c.nearOrder << " " << c.farOrder;
        EXPECT_NEAR(p.z, c.expectBlue, 3) << c.nearOrder << " " << c.farOrder;
    }
}

TEST_F(DrawOrderFogTest, FogTakesItsOwnColourWhenGivenOne) {
    auto cube = std::make_unique<Mesh>(makeCube());
    Material white;
    white.lit = false;
    renderer->lighting().fogStart = 1;
    renderer->lighting().fogEnd = 2;
    renderer->lighting().fogMax = 1;
    CameraDesc cam;
    cam.position = {0, 0, -10};
    std::vector<DrawItem> items = {{cube.get(), &white, at({0, 0, 0}, 3)}};
    Image sky = frame(items, cam);
    glm::ivec4 skyFog = pixel(sky, sky.width / 2, sky.height / 2);
    const glm::vec3 horizon = renderer->lighting().skyHorizon * 255.0f;
    EXPECT_NEAR(skyFog.x, horizon.x, 6) << "by default the fog is the sky's colour";
    EXPECT_NEAR(skyFog.z, horizon.z, 6);
    renderer->lighting().fogColour = {0.2f, 0.6f, 0.2f, 1};
    Image green = frame(items, cam);
    glm::ivec4 g = pixel(green, green.width / 2, green.height / 2);
    EXPECT_NEAR(g.x, 51, 3);
    EXPECT_NEAR(g.y, 153, 3);
    EXPECT_NEAR(g.z, 51, 3);
    renderer->lighting().fogColour.w = 0.5f;  // half way between the sky and its own colour
    Image half = frame(items, cam);
    EXPECT_NEAR(pixel(half, half.width / 2, half.height / 2).y, (horizon.y + 153) / 2, 4);
}

}  // namespace
}  // namespace cr::test
