// Clip and animator files as assets of scene files: loaded once through the asset cache, and every
// bad reference fails the scene load with its place.
#include "engine/anim/animation.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator_component.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
#include "tests/anim/anim_world.h"

#include <gtest/gtest.h>

namespace cr {
namespace {

class AnimationAssets : public ::testing::Test {
protected:
    // Runs before every test, so the asset roots are set before any load.
    void SetUp() override { test::setUpAnimationTypes(); }
    /// Builds a scene from text; the file error, or "" when it loaded.
    std::string load(World& world, const std::string& text) {
        try {
            auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(text, "scene.json"));
            // The build finishes before commit starts, so a file error thrown while building
            // leaves the world untouched. Errors of other types are not caught here and fail the
            // test.
            SceneLoader::commit(world, SceneLoader::build(world, doc));
            return {};
        } catch (const FileError& e) {
            return e.what();
        }
    }
};

TEST_F(AnimationAssets, ClipsAndControllersLoadOnceAndAreShared) {
    std::string err;
    auto a = Assets::instance().load<anim::Clip>("clips/wolf_run.json", err);
    ASSERT_TRUE(a) << err;
    EXPECT_EQ(a->name, "Run");
    EXPECT_EQ(a->events.size(), 1u);
    // Compares pointers, not contents: a second load of the same path must return the very same
    // clip.
    EXPECT_EQ(Assets::instance().load<anim::Clip>("clips/wolf_run.json", err), a);
    auto c = Assets::instance().load<AnimatorController>("animators/frog.json", err);
    ASSERT_TRUE(c) << err;
    EXPECT_EQ(c->definition->layers.size(), 1u);
    EXPECT_EQ(c->clips.size(), 4u);  // the state without a clip needs none
    EXPECT_EQ(c->clips.at("clips/frog_fall.json")->name, "Fall");
    // The controller's clips come from the same cache as everyone else's.
    EXPECT_EQ(c->clips.at("clips/frog_idle.json"), Assets::instance().load<anim::Clip>("clips/frog_idle.json", err));
}

TEST_F(AnimationAssets, AControllerWithAMissingClipFailsAtThatReference) {
    std::string err;
    auto c = Assets::instance().load<AnimatorController>("animators/broken.json", err);
    EXPECT_FALSE(c);
    // The message names the controller by its full path under the asset root but the clip by its
    // asset path, so only this part needs building.
    std::string file = test::assetDir() + "/animators/broken.json";
    EXPECT_EQ(err, file + ":7:34: cannot load clip 'clips/frog_swim.json': missing asset \"clips/frog_swim.json\" "
                          "(at /layers/0/states/1/clip)");
}

TEST_F(AnimationAssets, BadReferencesInASceneFailTheLoadWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;  // a part of the error
    };
    const Case cases[] = {
        {"{\"objects\": [{\"components\": [{\"type\": \"Animation\",\n  \"clips\": [\"clips/wolf_idle.json\", \"clips/none.json\"]}]}]}",
         "scene.json:2:37: missing asset \"clips/none.json\""},
        {"{\"objects\": [{\"components\": [{\"type\": \"Animation\", \"clip\": \"../clips/wolf_idle.json\"}]}]}",
         "scene.json:1:60: asset path \"../clips/wolf_idle.json\" must be relative, without '..'"},
        {"{\"objects\": [{\"components\": [{\"type\": \"Animator\", \"controller\": \"animators/broken.json\"}]}]}",
         "scene.json:1:65: "},
        {"{\"objects\": [{\"components\": [{\"type\": \"Animator\", \"controller\": \"animators/broken.json\"}]}]}",
         "broken.json:7:34: cannot load clip 'clips/frog_swim.json'"},
        {"{\"objects\": [{\"components\": [{\"type\": \"Animator\", \"speed\": \"fast\"}]}]}",
         "scene.json:1:60: expected a number, found a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        World world;
        std::string err = load(world, c.text);
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // A failed load must leave no half-built objects behind, not even the object whose
        // component was bad.
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

TEST_F(AnimationAssets, AnEmptySlotInTheClipListIsSkipped) {
    World world;
    // Fatal on error, because the lookup below would otherwise find no object to read from.
    ASSERT_EQ(load(world, R"({"objects": [{"name": "A", "components": [{"type": "Animation",
        "clips": [null, "clips/wolf_wave.json"], "playAutomatically": false}]}]})"), "");
    auto* a = world.findByPath("A")->getComponent<Animation>();
    // The clip answers to the name stored in it, not to its file name.
    EXPECT_TRUE(a->hasClip("Wave"));
    // The null slot adds no state of its own, so two slots give one state.
    EXPECT_EQ(a->player().states().size(), 1u);
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace
}  // namespace cr
