/*
 * Draws small scenes into a hidden window and judges them by the pixels read back and by the
 * renderer's counters. A frame follows one path: begin, submit items, draw one or more cameras,
 * end, then read the picture; visibility answers and stats belong to the frame just finished.
 * Around that path the tests cover culling, batching, camera order, blending, shadows, fog,
 * lighting and far meshes. The rest deals with shared model meshes, warm-up, streamed buffers,
 * screenshots and the window itself. Expected colours are mostly worked out from the inputs, with
 * a few levels of tolerance for rounding.
 */
#include "render_test_context.h"

#include "engine/core/log.h"
#include "engine/render/gl_check.h"
#include "engine/render/gpu_model.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/part_pose.h"
#include "engine/render/primitives.h"
#include "engine/render/stream_buffer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstring>
#include <vector>

namespace cr::test {
namespace {

// The scale applies first and the translation after it, so p is the world position whatever the
// scale.
glm::mat4 at(const glm::vec3& p, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(scale));
}

bool bluish(const glm::ivec4& p) { return p.z > p.x + 20 && p.z > 120; }
// Asks for a lead of 60 levels over both other channels, so shading may change the red's
// brightness but sky or grey cannot pass.
bool redDominant(const glm::ivec4& p) { return p.x > 120 && p.x > p.y + 60 && p.x > p.z + 60; }

class SceneRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A fatal failure in the base SetUp does not end this function. Without a context there is
        // no renderer, and making the mesh needs one.
        if (HasFatalFailure()) return;
        cube = std::make_unique<Mesh>(makeCube());
        red.colour = {0.9f, 0.1f, 0.1f, 1};
        camera.position = {0, 0, -5};
    }

    // Items hold plain pointers to meshes and materials, so the caller keeps both alive until this
    // returns. Each call is a complete frame, which is why the counters read afterwards describe
    // this one alone.
    Image frame(const std::vector<DrawItem>& items, const std::vector<CameraDesc>& cameras) {
        renderer->beginFrame(size().x, size().y);
        for (const DrawItem& i : items) renderer->submit(i);
        renderer->drawCameras(cameras);
        renderer->endFrame();
        return grab();
    }

    std::unique_ptr<Mesh> cube;
    Material red;
    CameraDesc camera;
};

TEST_F(SceneRenderTest, SkyAboveAndRedCubeInTheCentre) {
    for (bool lit : {false, true}) {
        red.lit = lit;
        // The true marks the cube as a shadow caster and the 7 is the id that wasVisible() is
        // asked about. Shadow passes have a counter of their own, so drawCalls is 1 even in the
        // lit case.
        Image img = frame({{cube.get(), &red, at({0, 0, 0}), true, 7}}, {camera});
        for (int x = 0; x < img.width; x += 16) ASSERT_TRUE(bluish(pixel(img, x, 0))) << "x " << x;
        glm::ivec4 c = pixel(img, img.width / 2, img.height / 2);
        EXPECT_TRUE(redDominant(c)) << "lit " << lit << ": " << c.x << "," << c.y << "," << c.z;
        EXPECT_TRUE(renderer->wasVisible(7));
        EXPECT_EQ(renderer->stats().itemsDrawn, 1);
        EXPECT_EQ(renderer->stats().drawCalls, 1);
    }
}

TEST_F(SceneRenderTest, SkyIsPaleAtTheHorizonAndDeeperAbove) {
    // The camera keeps its level rotation, so the horizon falls on the middle row of the picture.
    camera.position = {0, 1, 0};
    Image img = frame({}, {camera});
    glm::ivec4 top = pixel(img, img.width / 2, 0);
    glm::ivec4 horizon = pixel(img, img.width / 2, img.height / 2);
    // All sky is blue, so paleness is measured by how much red and green are mixed in.
    EXPECT_GT(horizon.x + horizon.y, top.x + top.y + 20);  // paler (whiter)
    EXPECT_TRUE(bluish(top));
    EXPECT_GE(horizon.z, horizon.x);
}

TEST_F(SceneRenderTest, ItemsOutsideTheViewAreCulled) {
    struct Case { const char* name; glm::vec3 where; bool visible; };
    // The cube is one unit wide and the camera looks along +Z from z -5. The last case spans x
    // from 2.4 to 3.4 and must count as visible.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, true},
        {"behind", {0, 0, -10}, false},
        {"far right", {40, 0, 0}, false},
        {"below", {0, -30, 0}, false},
        {"beyond far clip", {0, 0, 2000}, false},
        {"edge, partly in", {2.9f, 0, 0}, true},
    };
    for (const Case& k : cases) {
        Image img = frame({{cube.get(), &red, at(k.where), true, 42}}, {camera});
        EXPECT_EQ(renderer->wasVisible(42), k.visible) << k.name;
        EXPECT_EQ(renderer->stats().itemsDrawn, k.visible ? 1 : 0) << k.name;
        EXPECT_EQ(renderer->stats().itemsCulled, k.visible ? 0 : 1) << k.name;
        EXPECT_EQ(renderer->stats().drawCalls, k.visible ? 1 : 0) << k.name;
        if (!k.visible) {
            // The counters could claim a culled item while something was drawn all the same, so
            // the picture is searched for red too.
            int redPixels = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) redPixels += redDominant(pixel(img, x, y));
            EXPECT_EQ(redPixels, 0) << k.name;
        }
    }
}

TEST_F(SceneRenderTest, VisibilityIsAboutTheLastFinishedFrame) {
    frame({{cube.get(), &red, at({0, 0, 0}), true, 5}}, {camera});
    EXPECT_TRUE(renderer->wasVisible(5));
    // An id that no item used is simply not visible; asking about it is no error.
    EXPECT_FALSE(renderer->wasVisible(6));
    EXPECT_FALSE(renderer->wasVisible(0));  // 0 is never tracked
    renderer->beginFrame(size().x, size().y);
    EXPECT_TRUE(renderer->wasVisible(5));  // still last frame's answer mid-frame
    renderer->endFrame();                   // a frame without cameras sees nothing
    EXPECT_FALSE(renderer->wasVisible(5));
}

TEST_F(SceneRenderTest, VisibleToAnyCamera) {
    CameraDesc back = camera;
    back.position = {0, 0, 5};
    back.rotation = eulerDegreesToQuat({0, 180, 0});
    back.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    back.depth = 1;
    // Behind the main camera, in front of the second one.
    frame({{cube.get(), &red, at({0, 0, -8}), true, 9}}, {camera});
    EXPECT_FALSE(renderer->wasVisible(9));
    // From z -12, facing +Z, the second camera has the item four units ahead. One camera seeing it
    // is enough, although the main one still does not.
    back.position = {0, 0, -12};
    back.rotation = glm::identity<glm::quat>();
    frame({{cube.get(), &red, at({0, 0, -8}), true, 9}}, {camera, back});
    EXPECT_TRUE(renderer->wasVisible(9));
}

TEST_F(SceneRenderTest, LayerMaskHidesItems) {
    // The last field puts the item on layer 4, which matches bit 4 of a camera's culling mask.
    DrawItem item{cube.get(), &red, at({0, 0, 0}), true, 3, 4};
    // First every layer except 4, then only layer 4, so both a cleared and a set bit are checked.
    camera.cullingMask = ~(1u << 4);
    frame({item}, {camera});
    EXPECT_FALSE(renderer->wasVisible(3));
    camera.cullingMask = 1u << 4;
    frame({item}, {camera});
    EXPECT_TRUE(renderer->wasVisible(3));
}

TEST_F(SceneRenderTest, SharedMeshAndMaterialDrawInOneInstancedCall) {
    Material blue;
    blue.colour = {0.1f, 0.2f, 0.9f, 1};
    std::vector<DrawItem> items;
    for (int i = 0; i < 100; ++i)
        items.push_back({cube.get(), i % 2 ? &red : &blue, at({(i % 10 - 4.5f) * 0.4f, (i / 10 - 4.5f) * 0.4f, 5}, 0.3f)});
    frame(items, {camera});
    EXPECT_EQ(renderer->stats().itemsDrawn, 100);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    // 100 cubes of 12 triangles each. Instancing reduces the calls, not the triangles counted.
    EXPECT_EQ(renderer->stats().triangles, 1200);
}

TEST_F(SceneRenderTest, CamerasDrawByDepthIntoTheirViewports) {
    CameraDesc green = camera;
    green.clear = ClearMode::SolidColour;
    green.clearColour = {0, 1, 0, 1};
    // Viewports are fractions of the window: this one starts halfway across and takes the right
    // half at full height.
    green.viewport = {0.5f, 0, 0.5f, 1};
    green.depth = 2;
    CameraDesc main = camera;
    main.depth = 1;
    // Listed out of order: the deeper camera still draws last.
    Image img = frame({}, {green, main});
    glm::ivec4 right = pixel(img, img.width * 3 / 4, img.height / 2);
    glm::ivec4 left = pixel(img, img.width / 4, img.height / 2);
    // Channels of 0 and 1 become exactly 0 and 255, so the clear colour can be compared without a
    // tolerance.
    EXPECT_EQ(right, glm::ivec4(0, 255, 0, 255));
    EXPECT_TRUE(bluish(left));
    // A full-frame camera of greater depth covers everything.
    CameraDesc cover = green;
    // A default viewport is the full window, so this camera's clear reaches the left half that
    // showed sky before.
    cover.viewport = {};
    cover.clearColour = {1, 1, 0, 1};
    cover.depth = 5;
    img = frame({}, {cover, main});
    EXPECT_EQ(pixel(img, img.width / 4, img.height / 2), glm::ivec4(255, 255, 0, 255));
}

TEST_F(SceneRenderTest, DepthOnlyAndNothingKeepTheColourBelow) {
    CameraDesc base = camera;
    base.clear = ClearMode::SolidColour;
    base.clearColour = {1, 0, 1, 1};
    // With no items in the scene, the colour left by the first camera must survive the second one
    // untouched. A second camera that cleared colour would replace the magenta.
    for (ClearMode mode : {ClearMode::DepthOnly, ClearMode::Nothing}) {
        CameraDesc over = camera;
        over.clear = mode;
        over.depth = 1;
        Image img = frame({}, {base, over});
        EXPECT_EQ(pixel(img, 5, 5), glm::ivec4(255, 0, 255, 255));
    }
}

TEST_F(SceneRenderTest, TransparentItemsBlendOverOpaqueOnes) {
    Material glass;
    glass.colour = {0.1f, 0.2f, 1.0f, 0.5f};
    glass.transparent = true;
    // Lighting and fog are off on both materials, so the colours reach the blend unchanged and the
    // result can be computed by hand.
    glass.lit = false;
    glass.fog = false;
    red.lit = false;
    red.fog = false;
    auto quad = std::make_unique<Mesh>(makeQuad(2, 2));
    // Submitted first, but drawn after the cube behind it.
    Image img = frame({{quad.get(), &glass, at({0, 0, -1})}, {cube.get(), &red, at({0, 0, 0})}}, {camera});
    glm::ivec4 c = pixel(img, img.width / 2, img.height / 2);
    // Half glass over half cube: red is (0.45 + 0.05) * 255 = 127.5 and blue is (0.05 + 0.5) * 255
    // = 140.25.
    EXPECT_NEAR(c.x, (0.9 * 0.5 + 0.1 * 0.5) * 255, 3);
    EXPECT_NEAR(c.z, (0.1 * 0.5 + 1.0 * 0.5) * 255, 3);
    // The blend must leave the window's own alpha at full, whatever the alpha of the glass.
    EXPECT_EQ(c.w, 255);
}

TEST_F(SceneRenderTest, TransparentItemsSortBackToFront) {
    auto quad = std::make_unique<Mesh>(makeQuad(2, 2));
    Material a, b;
    for (Material* m : {&a, &b}) {
        m->transparent = true;
        m->lit = false;
        m->fog = false;
    }
    a.colour = {1, 0, 0, 0.5f};
    b.colour = {0, 0, 1, 0.5f};
    CameraDesc solid = camera;
    solid.clear = ClearMode::SolidColour;
    // Black adds nothing to the blend, so the two quads alone decide the result.
    solid.clearColour = {0, 0, 0, 1};
    // Near one (blue) submitted first; far one (red) must still be drawn first.
    Image img = frame({{quad.get(), &b, at({0, 0, -2})}, {quad.get(), &a, at({0, 0, 0})}}, {solid});
    glm::ivec4 c = pixel(img, img.width / 2, img.height / 2);
    // Drawn in the order submitted, the numbers would swap: red 128 and blue 64.
    EXPECT_NEAR(c.x, 64, 3);   // red under blue: 1 * 0.5 * 0.5
    EXPECT_NEAR(c.z, 128, 3);  // blue on top: 0.5
}

// A green floor `size` units square under a sun straight down, seen from above at 45 degrees.
class ShadowRenderTest : public SceneRenderTest {
protected:
    void floorUnderTheSun(float size) {
        plane = std::make_unique<Mesh>(makePlane(size, size));
        ground.colour = {0.5f, 0.75f, 0.3f, 1};
        ground.fog = false;
        // The tilt off the vertical is tiny: over the 2 units between a caster's centre and the
        // floor it moves the shadow by 0.0002, so shadows land straight below.
        renderer->lighting().sunDirection = {0, -1, 0.0001f};
        // Six up and six back at 45 degrees aims the view at the world origin.
        camera.position = {0, 6, -6};
        camera.rotation = eulerDegreesToQuat({45, 0, 0});
    }
    glm::ivec4 groundAt(const Image& img, glm::vec3 p) const {
        // The result is used unchecked, so p must be a point that the camera can project and that
        // falls inside the picture.
        auto s = worldToScreen(camera, img.width, img.height, p);
        return pixel(img, static_cast<int>(s->x), static_cast<int>(s->y));
    }
    std::unique_ptr<Mesh> plane;
    Material ground;
};

TEST_F(ShadowRenderTest, ShadowsDarkenTheGroundUnderACaster) {
    floorUnderTheSun(40);
    // Only the cube is flagged as a caster. Its shadow covers x from 2.5 to 3.5, so the point at x
    // 3 is shaded and the one at x -3 is open.
    std::vector<DrawItem> items = {{plane.get(), &ground, at({0, 0, 0})},
                                   {cube.get(), &red, at({3, 2, 0}), true}};
    Image img = frame(items, {camera});
    EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
    glm::ivec4 open = groundAt(img, {-3, 0, 0});
    glm::ivec4 shaded = groundAt(img, {3, 0, 0});  // the cube floats above this point
    EXPECT_LT(shaded.y, open.y - 30) << "shaded " << shaded.y << " open " << open.y;
    // Shadows are cool and never black.
    EXPECT_GT(shaded.x + shaded.y + shaded.z, 120);
    // Compares blue to red rather than plain brightness, since a shadow darkens both. The max with
    // 1 avoids dividing by zero on a pixel without red.
    EXPECT_GE(shaded.z * 1.0 / std::max(shaded.x, 1), open.z * 1.0 / std::max(open.x, 1));

    renderer->lighting().shadows = false;
    img = frame(items, {camera});
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 0);
    // Without shadows both points get the same sun, so they have to match almost exactly.
    EXPECT_NEAR(groundAt(img, {3, 0, 0}).y, groundAt(img, {-3, 0, 0}).y, 2);
}

TEST_F(ShadowRenderTest, AKeptShadowMapIsDrawnAgainOnlyWhenItNoLongerServes) {
    QualityLevers kept;
    kept.shadowMapSize = 1024;
    kept.keptShadows = true;
    renderer->setQuality(kept);
    // A floor of 400 units reaches 200 each way, enough to hold both the caster at z 170 and the
    // camera's later jump of 150.
    floorUnderTheSun(400);
    DrawItem caster{cube.get(), &red, at({3, 2, 0}), true};
    const DrawItem floor{plane.get(), &ground, at({0, 0, 0})};
    // A point counts as shaded when its green is more than 30 levels below that of (0, 0, 3), a
    // spot that no caster in this test stands over.
    auto shadedAt = [&](const Image& img, float x) { return groundAt(img, {x, 0, 0}).y < groundAt(img, {0, 0, 3}).y - 30; };

    // Each frame: the caster's place and whether it moves, another still caster far off or not,
    // the camera; then whether the map is drawn again and where the shadow falls.
    struct Step {
        const char* what;
        glm::vec3 casterAt;
        bool moving;
        bool farCaster;
        glm::vec3 cameraAt;
        int passes;
        bool shadeRight, shadeLeft;
    };
    const glm::vec3 view{0, 6, -6};
    // The order of the rows matters, as each one starts from the map its predecessor left behind.
    // A pass is expected when a still caster changes place, when a caster starts to move and has
    // to be taken out, and when the camera leaves the area covered. Once out, a moving caster
    // costs no further passes and throws no shadow.
    const Step steps[] = {
        {"first frame", {3, 2, 0}, false, false, view, 1, true, false},
        {"nothing changed", {3, 2, 0}, false, false, view, 0, true, false},
        {"the camera moved a little", {3, 2, 0}, false, false, view + glm::vec3(1, 0, 0), 0, true, false},
        {"a still caster came far off", {3, 2, 0}, false, true, view, 0, true, false},
        {"the caster stands elsewhere", {-3, 2, 0}, false, false, view, 1, false, true},
        {"the caster moves: out of the map", {-3, 2, 0.5f}, true, false, view, 1, false, false},
        {"it keeps moving", {-3, 2, 1.0f}, true, false, view, 0, false, false},
        {"the camera left the box", {-3, 2, 1.0f}, true, false, view + glm::vec3(0, 0, 150), 1, false, false},
    };
    for (const Step& st : steps) {
        camera.position = st.cameraAt;
        caster.world = at(st.casterAt);
        caster.moving = st.moving;
        std::vector<DrawItem> items = {floor, caster};
        if (st.farCaster) items.push_back({cube.get(), &red, at({0, 2, 170}), true});
        Image img = frame(items, {camera});
        EXPECT_EQ(renderer->stats().shadowPasses, st.passes) << st.what;
        // The readings are taken for the standard view, so the two rows with a moved camera check
        // the pass count alone.
        if (st.cameraAt != view) continue;
        EXPECT_EQ(shadedAt(img, 3), st.shadeRight) << st.what;
        EXPECT_EQ(shadedAt(img, -3), st.shadeLeft) << st.what;
    }

    // Drawn afresh each frame, every caster, moving or not, throws its shadow.
    renderer->setQuality(QualityLevers{});
    camera.position = view;
    caster.world = at({-3, 2, 0});
    // The second frame repeats the first exactly and still costs a pass, where a kept map would
    // cost none.
    for (int i = 0; i < 2; ++i) {
        Image img = frame({floor, caster}, {camera});
        EXPECT_EQ(renderer->stats().shadowPasses, 1);
        EXPECT_TRUE(shadedAt(img, -3));
    }
}

TEST_F(SceneRenderTest, FogFadesDistantThingsIntoTheSky) {
    Material white;
    white.colour = {1, 1, 1, 1};
    white.lit = false;
    camera.position = {0, 0, 0};
    auto centreOf = [&](float distance) {
        // The cube grows with distance, 2 units at 10 and 80 units at 400, so it looks equally
        // large both times and fills the centre pixel.
        Image img = frame({{cube.get(), &white, at({0, 0, distance}, distance * 0.2f)}}, {camera});
        return pixel(img, img.width / 2, img.height / 2);
    };
    glm::ivec4 nearPx = centreOf(10), farPx = centreOf(400);
    // Exactly white: at this distance fog must not touch the colour at all.
    EXPECT_EQ(nearPx, glm::ivec4(255, 255, 255, 255));
    const glm::vec3 h = renderer->lighting().skyHorizon * 255.0f;
    // fogMax of the way to the horizon colour.
    float k = renderer->lighting().fogMax;
    EXPECT_NEAR(farPx.x, 255 + (h.x - 255) * k, 3);
    EXPECT_NEAR(farPx.y, 255 + (h.y - 255) * k, 3);
}

// A face turned straight to the sun gets ambient (half sky, half ground for a sideways normal)
// plus the full sun: the value is known exactly. Covers faceted (welded, surface normals) and
// smooth meshes.
TEST_F(SceneRenderTest, LitFaceMatchesTheLightingFormula) {
    // A reference to the renderer's own settings, so each change below takes effect in the next
    // frame.
    LightingDesc& L = renderer->lighting();
    L.sunDirection = {0, 0, 1};  // light travels away from the camera onto the faces it sees
    L.fog = false;
    L.shadows = false;
    Material grey;
    grey.colour = {0.5f, 0.5f, 0.5f, 1};
    const glm::vec3 ambient = (L.ambientSky + L.ambientGround) * 0.5f * L.ambientIntensity;
    // The face looks straight at the sun, so the cosine term is 1 and drops out, leaving albedo
    // times the sum of ambient and sunlight.
    const glm::vec3 expected = glm::vec3(0.5f) * (ambient + L.sunColour * L.sunIntensity) * 255.0f;
    auto smooth = std::make_unique<Mesh>(makeSphere(1.5f, 32, 16, false));
    // Makes sure the loop covers both ways of getting a normal; two meshes of the same kind would
    // leave one untested.
    ASSERT_TRUE(cube->faceted());
    ASSERT_FALSE(smooth->faceted());
    for (const Mesh* m : {cube.get(), smooth.get()}) {
        Image img = frame({{m, &grey, at({0, 0, 0})}}, {camera});
        glm::ivec4 c = pixel(img, img.width / 2, img.height / 2);
        EXPECT_NEAR(c.x, expected.x, 2.0);
        EXPECT_NEAR(c.y, expected.y, 2.0);
        EXPECT_NEAR(c.z, expected.z, 2.0);
    }
    // Turned away from the sun: ambient only, never black.
    L.sunDirection = {0, 0, -1};
    Image img = frame({{cube.get(), &grey, at({0, 0, 0})}}, {camera});
    glm::ivec4 c = pixel(img, img.width / 2, img.height / 2);
    // Facing away, the cosine term is clamped to 0 and only the ambient part remains.
    EXPECT_NEAR(c.x, 0.5f * ambient.x * 255, 2.0);
    EXPECT_GT(c.x, 40);
}

TEST_F(SceneRenderTest, ModelsShareMeshesAndMaterialsAndBatchTogether) {
    MeshCache meshes;
    GpuModel fox(loadModelFile(std::string(CR_RENDER_TEST_DATA) + "/fox.json"), meshes);
    EXPECT_EQ(meshes.size(), 5u);  // two capsules, sphere, cone, cylinder
    // Part 0 is the shapeless body, which has a place in the hierarchy but no mesh to draw.
    EXPECT_EQ(fox.partMesh(0), nullptr);
    std::vector<glm::mat4> world;
    auto submitFoxes = [&](int count) {
        renderer->beginFrame(size().x, size().y);
        for (int k = 0; k < count; ++k) {
            // The vector is refilled for each fox, so a fox is submitted before the matrices of
            // the next are computed. The feet of the foxes share one height, and the ids run from
            // 100 upwards.
            computePartMatrices(fox.desc(), at({k * 1.5f - 1.5f, -0.5f, 0}), restPoses(fox.desc()), world);
            fox.submit(*renderer, world, 100 + k);
        }
        renderer->drawScene(camera);
        renderer->endFrame();
    };
    submitFoxes(1);
    EXPECT_EQ(renderer->stats().itemsSubmitted, 14);  // the parts with a shape
    const int calls = renderer->stats().drawCalls;
    EXPECT_EQ(calls, 8);  // one per (material, mesh) pair
    submitFoxes(3);
    EXPECT_EQ(renderer->stats().itemsSubmitted, 42);
    // Three foxes submit 3 * 14 = 42 items and still need the calls of one, because the same mesh
    // and material pairs recur.
    EXPECT_EQ(renderer->stats().drawCalls, calls);
    EXPECT_TRUE(renderer->wasVisible(101));
    // A second model using the same shapes adds no meshes.
    GpuModel again(fox.desc(), meshes);
    EXPECT_EQ(meshes.size(), 5u);
    // Equal shape parameters yield the same mesh pointer, and that is what lets parts of different
    // models fall into one batch.
    EXPECT_EQ(again.partMesh(1), fox.partMesh(1));
}

TEST_F(SceneRenderTest, ModelPartsFarFromTheCameraDrawTheirVersionWithFewerFacets) {
    // The shapes of our trees and bushes: each far version keeps the part round.
    struct Case {
        PartShape shape;
        int segments, rings;
        bool hasFar;
        int farSegments, farRings;
    };
    for (const Case& c : {Case{PartShape::Sphere, 8, 5, true, 5, 3}, Case{PartShape::Sphere, 12, 8, true, 8, 5},
                          Case{PartShape::Cone, 7, 6, true, 5, 6}, Case{PartShape::Cylinder, 6, 6, true, 5, 6},
                          Case{PartShape::Capsule, 10, 4, true, 6, 3}, Case{PartShape::Sphere, 5, 3, false, 0, 0},
                          Case{PartShape::Cone, 4, 6, false, 0, 0}, Case{PartShape::Cube, 10, 6, false, 0, 0}}) {
        PartShapeParams p;
        p.segments = c.segments;
        p.rings = c.rings;
        // The result is empty when there is nothing to thin out: a cube, or a shape that is
        // already coarse, such as a 5 by 3 sphere. In these cases spheres and capsules lose rings
        // as well as segments, while cones and cylinders keep their rings.
        const auto far = farShapeParams(c.shape, p);
        ASSERT_EQ(far.has_value(), c.hasFar) << partShapeName(c.shape) << " " << c.segments << "x" << c.rings;
        if (!far) continue;
        EXPECT_EQ(far->segments, c.farSegments) << partShapeName(c.shape);
        EXPECT_EQ(far->rings, c.farRings) << partShapeName(c.shape);
    }

    // The renderer picks the far mesh per camera, by the part's distance.
    auto nearMesh = std::make_unique<Mesh>(makeSphere(0.5f, 8, 5));
    auto farMesh = std::make_unique<Mesh>(makeSphere(0.5f, 5, 3));
    ASSERT_LT(farMesh->triangleCount(), nearMesh->triangleCount());
    DrawItem close{nearMesh.get(), &red, at({0, 0, 0})};
    // Lies 100 units from the camera at z -5, while the close one is 5 away. The limits of 50 and
    // 200 tried below fall on either side of 100.
    DrawItem distant{nearMesh.get(), &red, at({0, 0, 95}, 20.0f)};
    close.farMesh = distant.farMesh = farMesh.get();
    auto triangles = [&](float farDetail) {
        QualityLevers levers;
        // The other levers go back to their defaults with each call, so this distance is all that
        // differs between the runs.
        levers.farDetailDistance = farDetail;
        renderer->setQuality(levers);
        frame({close, distant}, {camera});
        return renderer->stats().triangles;
    };
    // A distance of 0 switches the far meshes off; it does not mean that everything counts as far.
    EXPECT_EQ(triangles(0), 2LL * nearMesh->triangleCount());
    EXPECT_EQ(triangles(50), nearMesh->triangleCount() + farMesh->triangleCount());
    EXPECT_EQ(triangles(200), 2LL * nearMesh->triangleCount());
    // The choice is the camera's: one standing by the far item draws it in full again.
    CameraDesc beside = camera;
    // Now 25 units from the distant item, within the limit of 50.
    beside.position = {0, 0, 70};
    QualityLevers levers;
    levers.farDetailDistance = 50;
    renderer->setQuality(levers);
    frame({close, distant}, {beside});
    EXPECT_EQ(renderer->stats().triangles, nearMesh->triangleCount());  // the close one is behind it
}

TEST_F(SceneRenderTest, WarmingUpDrawsNothingThatShows) {
    installLog(true);
    // Messages from earlier tests must not be counted here.
    logCapture().clear();
    renderer->beginFrame(size().x, size().y);
    renderer->clearScene({0.2f, 0.4f, 0.6f});
    // Runs between the clear and the end of the frame, so anything it left visible would spoil the
    // clear colour tested below. The values 0.2, 0.4 and 0.6 come back as 51, 102 and 153.
    EXPECT_GE(renderer->warmUp(), 0.0);
    renderer->endFrame();
    const Image img = grab();
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) ASSERT_EQ(pixel(img, x, y), glm::ivec4(51, 102, 153, 255)) << x << "," << y;
    EXPECT_EQ(logCapture().count("GL error"), 0);
    // The frames after it draw as before.
    const Image after = frame({{cube.get(), &red, at({0, 0, 0})}}, {camera});
    EXPECT_TRUE(redDominant(pixel(after, after.width / 2, after.height / 2)));
    EXPECT_EQ(logCapture().count("GL error"), 0);
}

TEST_F(SceneRenderTest, AStreamedBufferHoldsTheLatestDataWhateverItsSize) {
    unsigned buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto contents = [](std::size_t count) {
        std::vector<float> out(count);
        // Mapping a range of length zero is a GL error, which the check at the end of the test
        // would report.
        if (count == 0) return out;
        const void* p = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(float)), GL_MAP_READ_BIT);
        if (p) std::memcpy(out.data(), p, count * sizeof(float));
        glUnmapBuffer(GL_ARRAY_BUFFER);
        return out;
    };
    // The same size twice (what a steady frame uploads), a larger one, then nothing.
    for (const std::vector<float>& data : {std::vector<float>{1, 2, 3}, std::vector<float>{4, 5, 6},
                                           std::vector<float>{7, 8, 9, 10, 11}, std::vector<float>{}}) {
        streamBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.empty() ? nullptr : data.data());
        // Starts at -1 so that a query that failed could not pass for the empty buffer's size of
        // 0.
        GLint64 size = -1;
        glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        // The size must follow the data down as well as up; a buffer that only ever grew would
        // fail on the empty upload.
        EXPECT_EQ(size, static_cast<GLint64>(data.size() * sizeof(float)));
        EXPECT_EQ(contents(data.size()), data);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(checkGlErrors("stream buffer test"), 0);
}

TEST_F(SceneRenderTest, ScreenshotWritesTheFrameAsPng) {
    frame({{cube.get(), &red, at({0, 0, 0})}}, {camera});
    const std::string path = ::testing::TempDir() + "/render_screenshot.png";
    // A file left by an earlier run could otherwise make a failed save look like a success.
    std::remove(path.c_str());
    ASSERT_TRUE(window->saveScreenshot(path));
    auto img = loadImage(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, size().x);
    EXPECT_EQ(img->height, size().y);
    Image live = grab();
    EXPECT_EQ(pixel(*img, img->width / 2, img->height / 2), pixel(live, live.width / 2, live.height / 2));
    // The top row shows sky. GL reads rows from the bottom up, so a picture saved without turning
    // it over would differ here.
    EXPECT_EQ(pixel(*img, 3, 0), pixel(live, 3, 0));  // rows not upside down
    // A path that cannot be written is reported by the return value, not by an exception.
    EXPECT_FALSE(window->saveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(SceneRenderTest, DrawsWithoutGlErrors) {
    installLog(true);
    logCapture().clear();
    Material textured;
    // Brings a texture and blending into the frame, and the second camera adds an orthographic
    // view, a partial viewport and a clear of depth alone.
    textured.texture = &renderer->softDiscTexture();
    textured.transparent = true;
    auto quad = std::make_unique<Mesh>(makeQuad(1, 1));
    CameraDesc mini = camera;
    mini.orthographic = true;
    mini.viewport = {0.7f, 0.7f, 0.3f, 0.3f};
    mini.clear = ClearMode::DepthOnly;
    mini.depth = 1;
    frame({{cube.get(), &red, at({0, 0, 0})}, {quad.get(), &textured, at({0.5f, 0, -1})}}, {camera, mini});
    renderer->addLensFlare(camera, 1.0f);
    // The text after << is evaluated only when the check fails. At that point at least one line
    // was logged, so back() has something to return.
    EXPECT_EQ(logCapture().count("GL error"), 0) << logCapture().lastLines(5).back();
}

TEST(WindowTest, OpensOffscreenAndTogglesFullscreen) {
    // This test has no fixture to choose the driver, so it does so itself, before the window
    // starts SDL's video.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowDesc d;
    d.hidden = true;
    std::unique_ptr<Window> w;
    try {
        w = std::make_unique<Window>(d);
    } catch (const std::exception& e) {
        FAIL() << "no OpenGL ES 3.0 context on this machine (SDL offscreen driver): " << e.what();
    }
    // The size of a window whose description leaves width and height alone.
    EXPECT_EQ(w->size(), glm::ivec2(1280, 720));
    EXPECT_NE(w->glVersion().find("OpenGL ES 3"), std::string::npos) << w->glVersion();
    EXPECT_FALSE(w->isFullscreen());
    w->toggleFullscreen();
    EXPECT_TRUE(w->isFullscreen());
    w->toggleFullscreen();
    EXPECT_FALSE(w->isFullscreen());
}

}  // namespace
}  // namespace cr::test
