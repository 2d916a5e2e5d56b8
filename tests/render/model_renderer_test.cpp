// Model renderers make one scene object per part, nested by the part paths, posed at rest; the
// parts draw where their objects are.
#include "render_world.h"

#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/camera_component.h"
#include "engine/render/model_renderer.h"
#include "engine/render/part_pose.h"

#include <gtest/gtest.h>

#include <string>

namespace cr::test {
namespace {

// The trailing slash lets file names be appended directly.
const std::string kFixtures = std::string(CR_TEST_FIXTURES) + "/render/";

// The reference keeps the short path, as a scene file would write it, while the asset is loaded
// from the full fixture path. If loading fails, the test is marked failed but the reference is
// still returned, with no asset in it.
AssetRef<ModelAsset> toyModel() {
    AssetRef<ModelAsset> a;
    a.path = "models/toy.json";
    std::string err;
    a.asset = ModelAsset::load(kFixtures + "models/toy.json", err);
    EXPECT_TRUE(a.asset) << err;
    return a;
}

// Compares column by column, as glm stores matrices. A failed ASSERT leaves only this helper, so
// the calling test carries on.
void expectNear(const glm::mat4& a, const glm::mat4& b, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) ASSERT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

class ModelRendererTest : public ::testing::Test {
protected:
    // Builds a toy on a live object, so its parts exist as soon as the model is set. The 30 degree
    // turn makes a mix-up of local and world space show in the matrices.
    ModelRenderer& makeToy(const Vec3& at = Vec3(0)) {
        SceneObject& o = w.world.createObject("Toy");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, 30, 0});
        ModelRenderer& r = o.addComponent<ModelRenderer>();
        r.setModel(toyModel());
        return r;
    }
    HeadlessRenderWorld w;
};

TEST_F(ModelRendererTest, PartsAreChildObjectsNamedAndNestedByPathAtTheirRestPose) {
    ModelRenderer& r = makeToy({2, 0, 1});
    const ModelDesc& desc = r.model()->desc;
    ASSERT_EQ(r.parts().size(), desc.parts.size());
    std::vector<glm::mat4> expected;
    // The expected matrices are computed from the description alone, without the scene objects,
    // and are in the same order as desc.parts.
    computePartMatrices(desc, r.transform().localToWorld(), restPoses(desc), expected);
    for (std::size_t i = 0; i < desc.parts.size(); ++i) {
        const ModelPart& p = desc.parts[i];
        SCOPED_TRACE(p.path);
        SceneObject* o = w.world.findByPath("Toy/" + p.path);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name(), p.name);
        EXPECT_EQ(&o->transform(), r.parts()[i].get());
        EXPECT_EQ(&o->transform(), r.part(p.path));
        // A negative parent index marks a top part, which hangs directly from the renderer's own
        // transform. Other indices refer to the same list of parts.
        Transform* parent = p.parent < 0 ? &r.transform() : r.parts()[static_cast<std::size_t>(p.parent)].get();
        EXPECT_EQ(o->transform().parent(), parent);
        EXPECT_EQ(o->transform().localPosition(), p.pose.position);
        EXPECT_EQ(o->transform().localRotation(), p.pose.rotation);
        EXPECT_EQ(o->transform().localScale(), p.pose.scale);
        expectNear(o->transform().localToWorld(), expected[i], p.path);
    }
    // Two parts may share a name under different parents.
    EXPECT_NE(w.world.findByPath("Toy/body/leg_fl/shin"), w.world.findByPath("Toy/body/leg_fr/shin"));
    EXPECT_EQ(r.part("body/nope"), nullptr);
}

TEST_F(ModelRendererTest, EachPartDrawsWithItsOwnTransform) {
    ModelRenderer& r = makeToy();
    Transform& leg = *r.part("body/leg_fl");
    leg.setLocalEulerAngles({35, 0, 0});  // what a run clip does to a hip
    w.frame();
    const ModelDesc& desc = r.model()->desc;
    const int shin = desc.findPart("body/leg_fl/shin");
    int found = 0;
    for (const RenderQueue::Entry& e : w.render.lastItems()) {
        // A drawn item is recognised by the address of its bounds, which point into the model
        // asset's list, one entry per part.
        if (e.item.bounds == &r.model()->partBounds[static_cast<std::size_t>(shin)]) {
            // The mesh scale is multiplied in only for drawing. The part's transform holds just
            // the pose scale, so child parts do not inherit the size of their parent's shape.
            expectNear(e.item.world, r.part("body/leg_fl/shin")->localToWorld() * r.model()->meshScale[static_cast<std::size_t>(shin)], "shin");
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
    // Four parts have a shape; pivots draw nothing.
    EXPECT_EQ(w.render.lastFrame().items, 4);
    r.part("body/head")->object().setActive(false);
    w.frame();
    EXPECT_EQ(w.render.lastFrame().items, 3) << "a hidden head hides the skull";
}

TEST_F(ModelRendererTest, AModelSceneFileBuildsThePartsWhenTheObjectGoesLive) {
    // The scene file names its model by a relative path, so the fixture directory has to be the
    // asset root before the scene is loaded.
    Assets::instance().setRoots({kFixtures});
    ASSERT_EQ(w.world.scenes().loadNowFile(kFixtures + "toy_scene.json"), "");
    SceneObject* toy = w.world.find("Toy");
    ASSERT_NE(toy, nullptr);
    auto* r = toy->getComponent<ModelRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->model().path, "models/toy.json");
    ASSERT_EQ(r->parts().size(), 8u);
    SceneObject* shin = w.world.findByPath("Toy/body/leg_fr/shin");
    ASSERT_NE(shin, nullptr);
    EXPECT_EQ(shin->layer(), 8) << "parts are on the model's layer";
    w.frame();
    EXPECT_TRUE(r->isVisible());
}

TEST_F(ModelRendererTest, NoPartsUntilTheObjectGoesLive) {
    SceneObject& o = w.world.createStaging("Toy");  // what a scene load builds before it commits
    ModelRenderer& r = o.addComponent<ModelRenderer>();
    r.setModel(toyModel());
    EXPECT_TRUE(r.parts().empty());
    EXPECT_EQ(r.part("body"), nullptr);
    EXPECT_EQ(o.transform().childCount(), 0);
    // Until the commit the renderer only remembers its model: no parts, no child objects, and
    // lookups give null. Going live is what builds all eight.
    w.world.commit({&o});
    EXPECT_EQ(r.parts().size(), 8u);
    EXPECT_NE(r.part("body"), nullptr);
}

TEST_F(ModelRendererTest, AnInactiveObjectGetsItsPartsInactive) {
    SceneObject& o = w.world.createObject("Toy");
    o.setActive(false);
    ModelRenderer& r = o.addComponent<ModelRenderer>();
    r.setModel(toyModel());
    // The parts are built even though the object is inactive, and looking them up by path still
    // finds them.
    SceneObject* body = w.world.findByPath("Toy/body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->activeInHierarchy());
    w.frame();
    EXPECT_EQ(w.render.lastFrame().items, 0);
    // Switching on the toy alone is enough to draw all four shapes; the parts need no call of
    // their own.
    o.setActive(true);
    w.frame();
    EXPECT_EQ(w.render.lastFrame().items, 4);
}

TEST_F(ModelRendererTest, ANewModelReplacesThePartsAndRemovingTheRendererRemovesThem) {
    ModelRenderer& r = makeToy();
    AssetRef<ModelAsset> other;
    other.path = "inline";
    other.asset = ModelAsset::fromDesc(parseModel(R"({"parts": [{"name": "pole", "shape": "cylinder"}]})", "inline"));
    // The swap takes effect within this call: the checks below run without a frame in between.
    r.setModel(other);
    EXPECT_EQ(w.world.findByPath("Toy/body"), nullptr);
    EXPECT_NE(w.world.findByPath("Toy/pole"), nullptr);
    EXPECT_EQ(r.parts().size(), 1u);

    // The object is fetched before the renderer is destroyed, because r must not be used
    // afterwards. The frame that follows gives the removal time to take effect.
    SceneObject& toy = r.object();
    w.world.destroy(r);
    w.frame();
    EXPECT_EQ(w.world.findByPath("Toy/pole"), nullptr);
    EXPECT_EQ(toy.transform().childCount(), 0);
}

TEST_F(ModelRendererTest, ItCountsAsMovingFromAMoveUntilItHasStoodStillAWhile) {
    ModelRenderer& r = makeToy({3, 0, 4});
    // Runs one frame and reads the flag from the first drawn item. An empty list counts as not
    // moving, so front is not called on it.
    auto moving = [&] {
        w.frame();
        const auto& items = w.render.lastItems();
        EXPECT_FALSE(items.empty());
        return !items.empty() && items.front().item.moving;
    };
    EXPECT_FALSE(moving()) << "standing from the start";
    r.transform().setPosition({3, 0, 5});
    EXPECT_TRUE(moving());
    // The frame checked just above already counts as the first, so the flag stays up for
    // kSettleFrames frames in all and drops on the next one.
    for (int i = 1; i < RendererComponent::kSettleFrames; ++i) ASSERT_TRUE(moving()) << "still frame " << i;
    EXPECT_FALSE(moving()) << "settled";
    // A part that moves alone (a leg) counts too.
    r.part("body/head")->setLocalPosition({0, 0.6f, 0.5f});
    EXPECT_TRUE(moving());
}

TEST_F(ModelRendererTest, ABlobShadowLiesUnderTheObjectAsWideAsTheFootprint) {
    ModelRenderer& r = makeToy({3, 0, 4});
    r.castsBlobShadow = true;
    w.frame();
    const auto& items = w.render.lastItems();
    // Four shapes plus the blob, which comes last in the list.
    ASSERT_EQ(items.size(), 5u);
    const RenderItem& blob = items.back().item;
    EXPECT_FALSE(blob.castsShadow);
    EXPECT_NEAR(blob.world[3].x, 3.0f, 1e-5f);
    EXPECT_NEAR(blob.world[3].y, r.blobShadowLift, 1e-5f);
    EXPECT_NEAR(blob.world[3].z, 4.0f, 1e-5f);
    // The toy is 1.0 long (torso) plus the head sphere reaching to z = 0.75: wider than deep.
    const float across = 2.0f * r.model()->footprintRadius;
    EXPECT_GT(across, 1.0f);
    EXPECT_LT(across, 1.6f);
    // The first and third columns hold the blob's size along x and z. The toy is turned by 30
    // degrees, yet the full width is expected here, so the blob does not turn with it; a turned
    // one would show only about 0.87 of it.
    EXPECT_NEAR(blob.world[0].x, across, 1e-4f);
    EXPECT_NEAR(blob.world[2].z, across, 1e-4f);
    // A size set by hand replaces the width taken from the footprint, and the next frame picks it
    // up without the model being set again.
    r.blobShadowSize = 0.5f;
    w.frame();
    EXPECT_NEAR(w.render.lastItems().back().item.world[0].x, 0.5f, 1e-5f);
}

TEST_F(ModelRendererTest, ScenerySkippedWholeOutOfViewIsSeenAgainOnceItOrAPartMoves) {
    SceneObject& cam = w.world.createObject("Camera");
    cam.addComponent<Camera>();
    ModelRenderer& r = makeToy({40, 0, 5});  // far to the right of the camera's view
    // Without a shadow to cast, the toy has no reason to be drawn while it is out of view.
    r.castsShadow = false;
    for (int i = 0; i < 3; ++i) w.frame();
    EXPECT_FALSE(r.isVisible());
    EXPECT_TRUE(w.render.lastItems().empty()) << "standing still out of view, its parts are not walked";
    // The part farthest from the origin is moved by itself (an animation would) into view.
    Transform* far = nullptr;
    // Picks the part with the largest offset from its own parent, which is what localPosition
    // measures.
    for (const auto& p : r.parts())
        if (!far || glm::length(p->localPosition()) > glm::length(far->localPosition())) far = p.get();
    ASSERT_NE(far, nullptr);
    // This is a world position, so the part lands in front of the camera while the toy's root
    // stays at x = 40. The renderer has to notice the part's move, since its own transform has not
    // changed.
    far->setPosition({0, 0, 5});
    w.frame();
    EXPECT_TRUE(r.isVisible()) << "a part that moves into view is seen at once";
    // Sends the part back and lets the toy come to rest out of view again, so the last check
    // starts from the skipped state.
    far->setPosition({40, 0, 5});
    for (int i = 0; i < 3; ++i) w.frame();
    EXPECT_FALSE(r.isVisible());
    r.transform().setPosition({0, 0, 5});
    w.frame();
    EXPECT_TRUE(r.isVisible()) << "so is the whole model moved into view";
}

}  // namespace
}  // namespace cr::test
