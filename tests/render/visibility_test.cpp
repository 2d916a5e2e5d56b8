// What the cameras see: culling by view volume and layer, active and enabled switches, and
// isVisible() answering for the last frame. No GPU: the headless game answers the same, computing
// each answer when it is asked instead of culling every frame.
#include "render_world.h"

#include "engine/core/transform.h"
#include "engine/render/camera_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace cr::test {
namespace {

// The fixture holds one camera, left at its default place, and one cube that the tests move around
// it. The members are public because the tweak lambdas reach them through a VisibilityTest&, and a
// derived test class may not use protected members that way.
class VisibilityTest : public ::testing::Test {
public:
    void SetUp() override {
        SceneObject& c = w.world.createObject("Main Camera");
        c.setTag("MainCamera");
        camera = &c.addComponent<Camera>();
        SceneObject& o = w.world.createObject("Cube");
        cube = &o.addComponent<MeshRenderer>();
    }
    HeadlessRenderWorld w;
    Camera* camera = nullptr;
    MeshRenderer* cube = nullptr;
};

TEST_F(VisibilityTest, TheQualityThinsOutDetailAndFarScenery) {
    struct Case {
        const char* name;
        GraphicsQuality quality;
        float detail, drawDistance, ahead;
        bool visible;
    };
    // Zero means no limit for both detail and drawDistance. The rows put medium's density limit
    // between 0.75 and 0.8. A cube at 29 passes a draw distance of 30 at medium and fails it at
    // low, so low has to shorten the distance.
    const Case cases[] = {
        {"no detail value: always", GraphicsQuality::Low, 0, 0, 5, true},
        {"detail within medium's density", GraphicsQuality::Medium, 0.75f, 0, 5, true},
        {"detail past medium's density", GraphicsQuality::Medium, 0.8f, 0, 5, false},
        {"the same detail at high", GraphicsQuality::High, 0.8f, 0, 5, true},
        {"within its draw distance", GraphicsQuality::Medium, 0, 30, 29, true},
        {"past its draw distance", GraphicsQuality::Medium, 0, 30, 31, false},
        {"low draws less far", GraphicsQuality::Low, 0, 30, 29, false},
    };
    // Each pass sets the quality and all three values of the cube, so nothing carries over from
    // the row before. The camera never moves, so ahead is also the distance to the cube's centre.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w.render.setQuality(k.quality);
        cube->detail = k.detail;
        cube->drawDistance = k.drawDistance;
        cube->transform().setPosition({0, 0, k.ahead});
        w.frame();
        EXPECT_EQ(isVisible(*cube), k.visible);
    }
}

TEST_F(VisibilityTest, OnlyWhatSomeCameraSees) {
    struct Case {
        const char* name;
        Vec3 where;
        int layer;
        std::function<void(VisibilityTest&)> tweak;
        bool visible;
    };
    auto none = [](VisibilityTest&) {};
    // In the default 1280 by 720 frame with a 60 degree vertical view, the half width at depth 5
    // is 5 * tan(30) * 16/9, about 5.13. The cube at x -5.4 has its centre outside, but its right
    // side at -4.9 is inside. At 5 degrees the half width is about 0.39, so the cube at x 2, which
    // starts at 1.5, is missed.
    const Case cases[] = {
        {"ahead", {0, 0, 5}, 0, none, true},
        {"behind the camera", {0, 0, -5}, 0, none, false},
        {"far to the right", {40, 0, 5}, 0, none, false},
        {"below", {0, -30, 5}, 0, none, false},
        {"beyond the far clip plane", {0, 0, 2000}, 0, none, false},
        {"partly inside the left edge", {-5.4f, 0, 5}, 0, none, true},
        {"on a layer the camera leaves out", {0, 0, 5}, 4, [](VisibilityTest& t) { t.camera->cullingMask = ~(1 << 4); }, false},
        {"on the only layer the camera draws", {0, 0, 5}, 4, [](VisibilityTest& t) { t.camera->cullingMask = 1 << 4; }, true},
        {"renderer switched off", {0, 0, 5}, 0, [](VisibilityTest& t) { t.cube->setEnabled(false); }, false},
        {"object inactive", {0, 0, 5}, 0, [](VisibilityTest& t) { t.cube->object().setActive(false); }, false},
        {"camera switched off", {0, 0, 5}, 0, [](VisibilityTest& t) { t.camera->setEnabled(false); }, false},
        {"camera on an inactive object", {0, 0, 5}, 0, [](VisibilityTest& t) { t.camera->object().setActive(false); }, false},
        {"narrow view misses it", {2, 0, 5}, 0, [](VisibilityTest& t) { t.camera->fieldOfView = 5; }, false},
        {"parallel view reaches it", {4, 0, 5}, 0, [](VisibilityTest& t) { t.camera->orthographic = true; t.camera->orthographicSize = 3; }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Fresh defaults for every case.
        camera->fieldOfView = 60;
        // All bits set: every layer is drawn until a tweak narrows the mask.
        camera->cullingMask = -1;
        // orthographicSize needs no reset, as the one case that turns this on also sets the size.
        camera->orthographic = false;
        camera->setEnabled(true);
        camera->object().setActive(true);
        cube->setEnabled(true);
        cube->object().setActive(true);
        cube->transform().setPosition(k.where);
        cube->object().setLayer(k.layer);
        k.tweak(*this);
        w.frame();
        EXPECT_EQ(isVisible(*cube), k.visible);
        EXPECT_EQ(w.render.lastFrame().visibleItems, k.visible ? 1 : 0);
    }
}

TEST_F(VisibilityTest, AnyCameraWillDoAndTheAnswerIsAboutTheLastFrame) {
    cube->transform().setPosition({0, 0, -8});  // behind the main camera
    w.frame();
    EXPECT_FALSE(isVisible(*cube));
    SceneObject& back = w.world.createObject("Rear View");
    // Four units behind the cube and facing the same way, so the cube at -8 is ahead of this
    // camera while still behind the main one.
    back.transform().setPosition({0, 0, -12});
    back.addComponent<Camera>().viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    w.frame();
    EXPECT_TRUE(isVisible(*cube));
    EXPECT_EQ(w.render.lastFrame().cameras, 2);
    // Moving away does not change the answer until the next frame has been seen.
    cube->transform().setPosition({0, 0, -100});
    EXPECT_TRUE(isVisible(*cube));
    w.frame();
    EXPECT_FALSE(isVisible(*cube));
}

TEST_F(VisibilityTest, WithoutARendererFramesCullNothingAndAQuestionCullsOnlyItsRenderer) {
    cube->transform().setPosition({0, 0, 5});
    SceneObject& far = w.world.createObject("Far Cube");
    far.transform().setPosition({0, 0, -5});
    MeshRenderer& behind = far.addComponent<MeshRenderer>();
    for (int i = 0; i < 20; ++i) w.frame();
    EXPECT_EQ(w.render.renderersCulled(), 0u) << "no frame culls when nothing is drawn";
    EXPECT_TRUE(isVisible(*cube));
    EXPECT_EQ(w.render.renderersCulled(), 1u);
    EXPECT_TRUE(isVisible(*cube));
    EXPECT_EQ(w.render.renderersCulled(), 1u) << "asked again in the same frame, the answer stands";
    EXPECT_FALSE(isVisible(behind));
    EXPECT_EQ(w.render.renderersCulled(), 2u);
    // The answer follows the scene from one frame to the next.
    far.transform().setPosition({0, 0, 8});
    cube->transform().setPosition({0, 0, -8});
    w.frame();
    EXPECT_TRUE(isVisible(behind));
    EXPECT_FALSE(isVisible(*cube));
    EXPECT_EQ(w.render.lastFrame().visibleItems, 1) << "the whole pass, when it is asked for";
    // Two from the frame before, one for each question asked in this frame, then two for
    // lastFrame(), whose whole pass culls both renderers again instead of reusing the single
    // answers: 2 + 2 + 2.
    EXPECT_EQ(w.render.renderersCulled(), 6u);
}

TEST_F(VisibilityTest, ASpriteWithoutAPictureIsNeverVisible) {
    SceneObject& o = w.world.createObject("Shot");
    o.transform().setPosition({0, 0, 5});
    auto& sprite = o.addComponent<SpriteRenderer>();
    w.frame();
    EXPECT_FALSE(isVisible(sprite));
    sprite.sprite.asset = std::make_shared<Sprite>();
    sprite.sprite.asset->image = Image(32, 32);
    w.frame();
    EXPECT_TRUE(isVisible(sprite));
}

TEST_F(VisibilityTest, AMeshFileIsCulledByItsOwnBounds) {
    // Off to the right: the unit cube is out of view, a 10-unit box there reaches into it.
    cube->transform().setPosition({9, 0, 5});
    w.frame();
    EXPECT_FALSE(isVisible(*cube));
    // The box spans x 4 to 14, and at depth 5 the view reaches about 5.13 to the right, so part of
    // it shows. The unit cube began at 8.5.
    cube->meshFile.asset = std::make_shared<TriangleMesh>(TriangleMesh::box({10, 10, 10}));
    w.frame();
    EXPECT_TRUE(isVisible(*cube));
    cube->transform().setPosition({0, 0, -20});  // behind the camera, however big
    w.frame();
    EXPECT_FALSE(isVisible(*cube));
}

TEST_F(VisibilityTest, ARenderSystemAddedLaterFindsWhatIsAlreadyThere) {
    cube->transform().setPosition({0, 0, 5});
    RenderSystem late;
    w.world.removeSystem(&w.render);
    w.world.addSystem(&late);
    w.frame();
    EXPECT_TRUE(isVisible(*cube));
    EXPECT_EQ(late.lastFrame().cameras, 1);
    // late dies at the end of this body while the world lives on in the fixture and holds it by
    // pointer, so it has to come out first.
    w.world.removeSystem(&late);
    w.world.addSystem(&w.render);
}

TEST_F(VisibilityTest, WithoutARenderSystemNothingIsSeen) {
    cube->transform().setPosition({0, 0, 5});
    w.world.removeSystem(&w.render);
    w.frame();
    EXPECT_FALSE(isVisible(*cube));
    w.world.addSystem(&w.render);
}

TEST_F(VisibilityTest, WorldToScreenUsesTheFrameSize) {
    // No frame runs in this test: the projection follows the current frame size, so setFrameSize()
    // shows at once and the centre x becomes 800 / 2 = 400. The z of the result is the distance
    // ahead.
    auto centre = camera->worldToScreenPoint({0, 0, 10});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640, 1e-3);
    EXPECT_NEAR(centre->y, 360, 1e-3);
    EXPECT_NEAR(centre->z, 10, 1e-4);
    w.render.setFrameSize(800, 480);
    centre = camera->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre->x, 400, 1e-3);
    EXPECT_FALSE(camera->worldToScreenPoint({0, 0, -1}));
    EXPECT_EQ(mainCamera(w.world), camera);
    // With its object inactive the only camera no longer counts, and mainCamera() gives null.
    camera->object().setActive(false);
    EXPECT_EQ(mainCamera(w.world), nullptr);
}

}  // namespace
}  // namespace cr::test
