// Scenes of components drawn into a hidden offscreen window: cameras by depth and only when
// active, instancing through shared materials, sprites, debug lines, the lens flare, the blob
// shadow, and the environment's sky and fog.
#include "render_world.h"

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera_component.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/lens_flare_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_renderer.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace cr::test {
namespace {

bool redDominant(const glm::ivec4& p) { return p.x > 120 && p.x > p.y + 60 && p.x > p.z + 60; }
bool greenDominant(const glm::ivec4& p) { return p.y > 120 && p.y > p.x + 60 && p.y > p.z + 60; }
bool blueDominant(const glm::ivec4& p) { return p.z > 120 && p.z > p.x + 60 && p.z > p.y + 60; }

int countPixels(const Image& img, bool (*pred)(const glm::ivec4&)) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += pred(pixel(img, x, y));
    return n;
}

std::shared_ptr<Sprite> twoColourSprite(const glm::u8vec4& left, const glm::u8vec4& right) {
    auto s = std::make_shared<Sprite>();
    s->image = Image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const glm::u8vec4& c = x < 32 ? left : right;
            std::uint8_t* p = s->image.at(x, y);
            p[0] = c.x, p[1] = c.y, p[2] = c.z, p[3] = c.w;
        }
    return s;
}

class ComponentDrawTest : public ComponentRenderTest {
protected:
    void SetUp() override {
        ComponentRenderTest::SetUp();
        if (HasFatalFailure()) return;
        SceneObject& c = world->createObject("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 0, -5});
        camera = &c.addComponent<Camera>();
    }
    MeshRenderer& cube(const Vec3& at, const Colour& colour, bool lit = false) {
        SceneObject& o = world->createObject("Cube");
        o.transform().setPosition(at);
        auto& m = o.addComponent<MeshRenderer>();
        m.colour = colour;
        m.lit = lit;
        return m;
    }
    /// A thin upright cylinder model on `o`, its middle `middle` units above the origin.
    ModelRenderer& pole(SceneObject& o, float middle) {
        auto& r = o.addComponent<ModelRenderer>();
        AssetRef<ModelAsset> m;
        m.asset = ModelAsset::fromDesc(parseModel(R"({"parts": [{"name": "pole", "shape": "cylinder", "position": [0, )" +
                                                      std::to_string(middle) + R"(, 0], "meshScale": [0.1, 1, 0.1]}]})",
                                                  "pole"));
        r.setModel(m);
        return r;
    }
    Camera* camera = nullptr;
};

TEST_F(ComponentDrawTest, ACameraOnAnInactiveObjectDrawsNothing) {
    cube({0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    Image img = frame();
    EXPECT_TRUE(redDominant(pixel(img, img.width / 2, img.height / 2)));
    EXPECT_EQ(render->lastFrame().cameras, 1);

    camera->object().setActive(false);
    img = frame();
    EXPECT_EQ(render->lastFrame().cameras, 0);
    EXPECT_EQ(countPixels(img, redDominant), 0);
    // All that is left is the horizon's colour, never black.
    const glm::vec3 horizon = LightingDesc{}.skyHorizon * 255.0f;
    for (glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(img.width / 2, img.height / 2), glm::ivec2(img.width - 1, img.height - 1)}) {
        glm::ivec4 c = pixel(img, p.x, p.y);
        EXPECT_NEAR(c.x, horizon.x, 2);
        EXPECT_NEAR(c.y, horizon.y, 2);
        EXPECT_NEAR(c.z, horizon.z, 2);
    }
    camera->object().setActive(true);
    camera->setEnabled(false);
    img = frame();
    EXPECT_EQ(countPixels(img, redDominant), 0) << "a switched-off camera draws nothing either";
}

TEST_F(ComponentDrawTest, CamerasDrawByDepthIntoTheirViewports) {
    cube({0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    SceneObject& g = world->createObject("Overlay");
    Camera& green = g.addComponent<Camera>();
    green.clearMode = ClearMode::SolidColour;
    green.backgroundColour = {0, 1, 0, 1};
    green.viewport = {0.5f, 0, 0.5f, 1};
    green.cullingMask = 0;
    green.depth = 2;
    camera->depth = 1;
    Image img = frame();
    EXPECT_TRUE(greenDominant(pixel(img, img.width * 3 / 4, img.height / 2)));
    EXPECT_TRUE(greenDominant(pixel(img, img.width / 2 + 2, img.height / 2))) << "over the cube's right half";
    EXPECT_TRUE(redDominant(pixel(img, img.width / 2 - 4, img.height / 2)));
    green.depth = 0;  // now under the main camera, whose sky covers it
    img = frame();
    EXPECT_FALSE(greenDominant(pixel(img, img.width * 3 / 4, img.height / 2)));
}

TEST_F(ComponentDrawTest, RenderersOfOneLookShareOneInstancedDraw) {
    for (int i = 0; i < 100; ++i) {
        MeshRenderer& m = cube({(i % 10 - 4.5f) * 0.4f, (i / 10 - 4.5f) * 0.4f, 5}, {0.2f, 0.5f, 0.9f, 1}, true);
        m.transform().setLocalScale(Vec3(0.3f));
        if (i % 2) m.colour = {0.9f, 0.5f, 0.2f, 1};
    }
    frame();
    EXPECT_EQ(render->lastFrame().visibleItems, 100);
    EXPECT_EQ(renderer->stats().itemsDrawn, 100);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(render->gpu()->materialCount(), 2u);
}

TEST_F(ComponentDrawTest, AMeshFileDrawsItsTriangles) {
    // One triangle, wound to face the camera (clockwise seen from -Z), covering the centre.
    auto tri = std::make_shared<TriangleMesh>();
    tri->positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
    tri->indices = {0, 1, 2};
    MeshRenderer& m = cube({0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    m.meshFile.asset = tri;
    Image img = frame();
    EXPECT_TRUE(redDominant(pixel(img, img.width / 2, img.height / 2 + 10)));
    EXPECT_FALSE(redDominant(pixel(img, img.width / 2, img.height / 2 - 40))) << "above the apex";
    EXPECT_EQ(renderer->stats().triangles, 1);
}

// A quad facing the camera, 2 x 2 around the origin, toned by x + 0.3 y: the tone is 0 along a
// slanted line through the middle.
std::shared_ptr<TriangleMesh> tonedQuad() {
    auto q = std::make_shared<TriangleMesh>();
    q->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    q->indices = {0, 1, 2, 2, 1, 3};
    for (const Vec3& p : q->positions) q->tones.push_back(p.x + 0.3f * p.y);
    return q;
}

TEST_F(ComponentDrawTest, ATonedMeshSplitsItsColoursAlongASmoothLine) {
    MeshRenderer& m = cube({0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    m.meshFile.asset = tonedQuad();
    m.toneColour = {0.1f, 0.1f, 0.9f, 1};
    Image img = frame();
    const int cx = img.width / 2, cy = img.height / 2;
    // Pixels per world unit at the quad, 5 units in front of a 60-degree view.
    const float perUnit = static_cast<float>(img.height) / (2 * 5 * std::tan(glm::radians(30.0f)));
    const int half = static_cast<int>(perUnit);  // the quad's half size in pixels
    // In every row the colour turns from red to blue once, where the line is, within two pixels:
    // no stair steps wider than a pixel and no blur; along the slant, some pixels are mixed.
    int mixedRows = 0;
    for (int y = cy - half + 2; y < cy + half - 2; ++y) {
        const float up = (static_cast<float>(cy - y) - 0.5f) / perUnit;  // world y of the row
        const int lineX = cx - static_cast<int>(std::lround(0.3f * up * perUnit));
        int firstBlue = -1, lastRed = -1, mixed = 0;
        for (int x = cx - half + 2; x < cx + half - 2; ++x) {
            const glm::ivec4 c = pixel(img, x, y);
            if (redDominant(c) && c.z < 40) lastRed = x;
            else if (blueDominant(c) && c.x < 40) { if (firstBlue < 0) firstBlue = x; }
            else ++mixed;
        }
        ASSERT_GE(firstBlue, 0) << "row " << y;
        EXPECT_LE(firstBlue - lastRed - 1, 2) << "row " << y << ": more than two pixels between the colours";
        EXPECT_LT(lastRed, firstBlue) << "row " << y;
        EXPECT_NEAR(firstBlue, lineX, 3) << "row " << y << ": the line is where the tone is 0";
        mixedRows += mixed > 0;
    }
    EXPECT_GT(mixedRows, half / 2) << "the edge is not smoothed";
    EXPECT_EQ(renderer->stats().triangles, 2);

    // With the upper colour see-through, what stands behind shows there: the fade of a band.
    m.transparent = true;
    m.toneColour = {0.9f, 0.1f, 0.1f, 0};
    cube({0, 0, 2}, {0.1f, 0.8f, 0.1f, 1}).object().transform().setLocalScale({6, 6, 1});
    img = frame();
    EXPECT_TRUE(redDominant(pixel(img, cx - half / 2, cy)));
    EXPECT_TRUE(greenDominant(pixel(img, cx + half / 2, cy)));
}

TEST_F(ComponentDrawTest, AColourThatChangesEveryFrameDoesNotPileUpMaterials) {
    MeshRenderer& m = cube({0, 0, 0}, {1, 0, 0, 1});
    for (int f = 0; f < 600; ++f) {
        m.colour.g = f / 600.0f;
        frame();
    }
    EXPECT_LE(render->gpu()->materialCount(), GpuResources::kUnusedFrames + 61);
    EXPECT_GE(render->gpu()->materialCount(), 1u);
    Image img = frame();
    glm::ivec4 c = pixel(img, img.width / 2, img.height / 2);
    EXPECT_NEAR(c.y, 255 * 599 / 600.0, 2) << "the latest colour is the one drawn";
}

TEST_F(ComponentDrawTest, SpritesShowTheirPictureFlippedAndSorted) {
    SceneObject& o = world->createObject("Sprite");
    auto& s = o.addComponent<SpriteRenderer>();
    s.sprite.asset = twoColourSprite({230, 20, 20, 255}, {20, 20, 230, 255});
    s.pixelsPerUnit = 32;  // 2 x 2 world units
    Image img = frame();
    const int cx = img.width / 2, cy = img.height / 2;
    EXPECT_TRUE(redDominant(pixel(img, cx - 10, cy)));
    EXPECT_TRUE(blueDominant(pixel(img, cx + 10, cy)));
    s.flipX = true;
    img = frame();
    EXPECT_TRUE(blueDominant(pixel(img, cx - 10, cy)));
    EXPECT_TRUE(redDominant(pixel(img, cx + 10, cy)));

    // A green sprite behind it: back to front among equals, by sorting order otherwise.
    SceneObject& b = world->createObject("Behind");
    b.transform().setPosition({0, 0, 1});
    auto& back = b.addComponent<SpriteRenderer>();
    back.sprite.asset = twoColourSprite({20, 230, 20, 255}, {20, 230, 20, 255});
    back.pixelsPerUnit = 32;
    img = frame();
    EXPECT_TRUE(blueDominant(pixel(img, cx - 10, cy)));
    back.sortOrder = 1;
    img = frame();
    EXPECT_TRUE(greenDominant(pixel(img, cx - 10, cy)));
    EXPECT_TRUE(greenDominant(pixel(img, cx + 10, cy)));
}

TEST_F(ComponentDrawTest, DebugLinesShowOverEverythingWhileTheOverlayIsOn) {
    cube({0, 0, 0}, {0.9f, 0.1f, 0.1f, 1});
    auto yellow = [](const glm::ivec4& p) { return p.x > 200 && p.y > 200 && p.z < 80; };
    // Behind the cube: shown all the same.
    auto addLine = [&] { debug->line({-2, 0, 1.5f}, {2, 0, 1.5f}, {1, 1, 0, 1}); };
    addLine();  // dropped: the overlay is off
    Image img = frame();
    EXPECT_EQ(render->lastFrame().debugSegments, 0);
    EXPECT_FALSE(yellow(pixel(img, img.width / 2, img.height / 2)));

    debug->setEnabled(true);
    addLine();
    img = frame();
    EXPECT_EQ(render->lastFrame().debugSegments, 1);
    int onLine = 0;
    for (int dy = -1; dy <= 1; ++dy) onLine += yellow(pixel(img, img.width / 2, img.height / 2 + dy));
    EXPECT_GE(onLine, 1) << "drawn over the cube";
    img = frame();
    EXPECT_EQ(render->lastFrame().debugSegments, 0) << "lines last one frame";
}

TEST_F(ComponentDrawTest, TheLensFlareFollowsItsStrength) {
    // Look toward the sun (the sunlight travels along +x, -y, +z: the sun is up, left, behind).
    camera->transform().setPosition({0, 0, 0});
    camera->transform().setRotation(lookRotation(-glm::normalize(LightingDesc{}.sunDirection)) *
                                    angleAxis(-20, kRight));
    LensFlare& flare = camera->object().addComponent<LensFlare>();
    flare.strength = 0;
    Image dark = frame();
    EXPECT_EQ(render->lastFrame().lensFlares, 0);
    flare.strength = 1;
    Image bright = frame();
    EXPECT_EQ(render->lastFrame().lensFlares, 1);
    long diff = 0;
    for (std::size_t i = 0; i < dark.pixels.size(); ++i) diff += std::abs(int(dark.pixels[i]) - int(bright.pixels[i]));
    EXPECT_GT(diff, 1000);

    // On an object without a camera it shows in the main camera's view.
    flare.strength = 0;
    SceneObject& sun = world->createObject("Sun");
    sun.addComponent<LensFlare>().strength = 0.6f;
    frame();
    EXPECT_EQ(render->lastFrame().lensFlares, 1);
    camera->object().setTag("Untagged");
    frame();
    EXPECT_EQ(render->lastFrame().lensFlares, 0);
}

TEST_F(ComponentDrawTest, ABlobShadowDarkensTheGroundUnderAModel) {
    render->lighting(*world).shadows = false;
    camera->transform().setPosition({0, 3, -4});
    camera->transform().setEulerAngles({40, 0, 0});
    SceneObject& g = world->createObject("Ground");
    auto& ground = g.addComponent<MeshRenderer>();
    ground.mesh = PrimitiveMesh::Plane;
    ground.colour = {0.5f, 0.75f, 0.3f, 1};
    // A tall thin pole: the disc around its foot shows on both sides of it.
    SceneObject& t = world->createObject("Toy");
    ModelRenderer& toy = pole(t, 1.0f);
    toy.blobShadowSize = 1.5f;
    auto groundAt = [&](const Image& img, const Vec3& p) {
        auto s = camera->worldToScreenPoint(p);
        return pixel(img, static_cast<int>(s->x), static_cast<int>(s->y));
    };
    Image plain = frame();
    toy.castsBlobShadow = true;
    Image blob = frame();
    const Vec3 beside{0.35f, 0, 0};
    EXPECT_LT(groundAt(blob, beside).y, groundAt(plain, beside).y - 25);
    const Vec3 away{2.5f, 0, 0};
    EXPECT_NEAR(groundAt(blob, away).y, groundAt(plain, away).y, 2);
    glm::ivec4 shade = groundAt(blob, beside);
    EXPECT_GT(shade.x + shade.y + shade.z, 90) << "soft and cool, not black";
}

// With the shadow map kept (medium), a moving model's shape is in no map; its blob lies where the
// sun's ray through its middle meets the ground, also when it is in the air.
class KeptShadowDrawTest : public ComponentDrawTest {
protected:
    KeptShadowDrawTest() { systems |= kHostPhysics; }
    // Medium, the sun at 45 degrees toward +x, a grass floor with a collider, seen from above.
    void sunnyFloor() {
        render->setQuality(GraphicsQuality::Medium);
        render->lighting(*world).sunDirection = glm::normalize(glm::vec3(1, -1, 0));
        camera->transform().setPosition({0, 6, -6});
        camera->transform().setEulerAngles({45, 0, 0});
        SceneObject& g = world->createObject("Ground");
        g.transform().setLocalScale({20, 1, 20});
        auto& ground = g.addComponent<MeshRenderer>();
        ground.mesh = PrimitiveMesh::Plane;
        ground.colour = {0.5f, 0.75f, 0.3f, 1};
        auto& floor = g.addComponent<BoxCollider>();
        floor.setSize({1, 0.1f, 1});
        floor.setCenter({0, -0.05f, 0});
    }
    glm::ivec4 groundAt(const Image& img, const Vec3& p) {
        auto s = camera->worldToScreenPoint(p);
        return pixel(img, static_cast<int>(s->x), static_cast<int>(s->y));
    }
};

TEST_F(KeptShadowDrawTest, AMovingModelsBlobFallsWhereTheSunThrowsItsShadow) {
    sunnyFloor();
    Image plain = frame();

    SceneObject& t = world->createObject("Toy");
    ModelRenderer& toy = pole(t, 0.5f);
    toy.castsBlobShadow = true;
    toy.blobShadowSize = 1.0f;
    toy.blobShadowOpacity = 0.8f;
    Image leaping;
    for (int i = 0; i < 3; ++i) {  // it moves: two units up, in mid-jump
        t.transform().setPosition({0, 2.0f + 0.01f * static_cast<float>(i), 0});
        leaping = frame();
    }
    // The pole is one unit tall: its middle is 2.5 up, so the sun's ray through it meets the
    // ground 2.5 units away from the sun.
    const float h = t.transform().position().y + 0.5f * toy.model()->height;
    EXPECT_LT(groundAt(leaping, {h, 0, 0}).y, groundAt(plain, {h, 0, 0}).y - 25) << "the blob lies where the shadow falls";
    EXPECT_NEAR(groundAt(leaping, {-h, 0, 0}).y, groundAt(plain, {-h, 0, 0}).y, 3) << "not toward the sun";
    EXPECT_NEAR(groundAt(leaping, {0, 0, 1.5f}).y, groundAt(plain, {0, 0, 1.5f}).y, 3) << "not under its feet";
}

TEST_F(KeptShadowDrawTest, ABlobShadowComponentStandsInOnlyWhileItsThingMoves) {
    sunnyFloor();
    Image plain = frame();
    // A crate of plain meshes, one unit tall, on the ground.
    SceneObject& crate = world->createObject("Crate");
    SceneObject& box = world->createObject("Box", &crate.transform());
    box.transform().setLocalPosition({0, 0.5f, 0});
    box.addComponent<MeshRenderer>().colour = {0.9f, 0.1f, 0.1f, 1};
    auto& blob = crate.addComponent<BlobShadow>();
    blob.size = 1.2f;
    blob.height = 1.0f;
    blob.opacity = 0.8f;
    // Half a unit up, the sun's ray meets the ground half a unit away from the sun: just beside the crate.
    const Vec3 off{0.8f, 0, 0};
    Image moving;
    for (int i = 0; i < 3; ++i) {
        crate.transform().setPosition({0.01f * static_cast<float>(i), 0, 0});
        moving = frame();
    }
    EXPECT_LT(groundAt(moving, off).y, groundAt(plain, off).y - 25) << "moving: the blob stands in";
    for (int i = 0; i < RendererComponent::kSettleFrames + 2; ++i) frame();
    EXPECT_EQ(render->lastItems().size(), 2u) << "still: the crate is in the kept map, and no blob";
    render->setQuality(GraphicsQuality::High);
    crate.transform().setPosition({0, 0, 0});
    frame();
    EXPECT_EQ(render->lastItems().size(), 2u) << "drawn each frame, its shadow is in the map: no blob";
    blob.standInOnly = false;
    frame();
    EXPECT_EQ(render->lastItems().size(), 3u) << "a contact shadow whenever asked";
}

TEST_F(ComponentDrawTest, TheEnvironmentSetsSkyAndFog) {
    LightingDesc& l = render->lighting(*world);
    l.skyZenith = {0.9f, 0.2f, 0.2f};
    l.skyHorizon = {0.9f, 0.8f, 0.2f};
    l.fogStart = 5;
    l.fogEnd = 30;
    l.fogMax = 1;
    l.fogColour = {0, 1, 0, 1};
    camera->transform().setPosition({0, 0, 0});
    camera->transform().setEulerAngles({-80, 0, 0});  // nearly straight up
    Image sky = frame();
    EXPECT_TRUE(redDominant(pixel(sky, sky.width / 2, sky.height / 2)));
    camera->transform().setEulerAngles({0, 0, 0});
    cube({0, 0, 40}, {0.1f, 0.1f, 0.9f, 1}).transform().setLocalScale(Vec3(8));
    Image fogged = frame();
    EXPECT_TRUE(greenDominant(pixel(fogged, fogged.width / 2, fogged.height / 2))) << "far things melt into the fog colour";
}

}  // namespace
}  // namespace cr::test
