// The front end's scene files as the game loads them: every reference wired, the menu's first
// start, presses through the real UI, the selection's roster and the loading screen's hand-over.
#include "engine/assets/core_types.h"
#include "engine/input/input_echo.h"
#include "ads/mediation_controller.h"
#include "ads/register_ads.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animation_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/render/model_renderer.h"
#include "engine/render/register_render.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frontend/animal_select.h"
#include "frontend/loading.h"
#include "frontend/menu_script.h"
#include "frontend/register_frontend.h"
#include "front_world.h"
#include "kits/adnet/ad_overlay.h"
#include "kits/adnet/video_network_manager.h"
#include "race/register_race.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

/// The game's three front-end screens in the host with the systems they use, the UI after the
/// render system as the game orders them.
class Screens : public ::testing::Test {
protected:
    // Every component type named in the scene files has to be registered, and the asset roots set,
    // before a scene is loaded. The log is cleared last so that the error counts in the tests
    // cover only what the test itself does.
    void SetUp() override {
        installLog(true);
        registerCoreTypes();
        registerInputTypes();
        registerAudioTypes();
        registerRenderTypes();
        registerAnimationTypes();
        registerFrontendTypes();
        registerAdsTypes();
        race::registerRaceTypes();
        Assets::instance().setRoots({CR_ASSET_DIR, CR_GENERATED_ASSET_DIR});
        logCapture().clear();
        // The race is another screen's; its place in the build list is a stand-in scene here.
        w.world.scenes().setBuildList({{0, "Menu", "scenes/menu.json"}, {1, "Select", "scenes/select.json"},
                                       {2, "Loading", "scenes/loading.json"}, {3, "Race", "scenes/example.json"}});
    }

    /// A press on one frame and the release on the next, at the centre of the element at `path`.
    bool press(const std::string& path) {
        // The path is looked up at each press because a scene load replaces the objects. A missing
        // element or one without a screen centre gives false before any input is sent.
        SceneObject* o = w.world.findByPath(path);
        if (!o) return false;
        auto at = w.ui.screenCentre(*o);
        if (!at) return false;
        // The press and the release each need their own tick so that the UI sees both changes. A
        // press therefore always costs two frames, which matters to tests that count them.
        w.world.input().setPointer(*at, true);
        w.world.tick(1.0 / 60);
        w.world.input().setPointer(*at, false);
        w.world.tick(1.0 / 60);
        return true;
    }
    // A missing object throws with its path, so the test fails with a readable message instead of
    // following a null pointer. The reference is good only until the next scene load destroys the
    // object.
    template <class T> T& on(const std::string& path) {
        SceneObject* o = w.world.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return o->require<T>();
    }

    // The animation and render systems are asked for besides the UI, since the selection scene
    // shows models.
    fetest::FrontWorld w{cr::test::kHostAnimation | cr::test::kHostRender | cr::test::kHostUi};
};

TEST_F(Screens, EveryScreenLoadsWithNoError) {
    for (int i = 0; i < 3; ++i) {
        // loadNow gives back an error text, and an empty one means the scene loaded.
        ASSERT_EQ(w.world.scenes().loadNow(i), "") << i;
        w.frames(3);
    }
    EXPECT_EQ(logCapture().errorCount(), 0) << logCapture().lastLines(3).front();
}

TEST_F(Screens, TheMenuOnItsFirstStartShowsAndStoresTheDefaultVolumes) {
    // The coins are stored before the load so that the label must show the store's value and not
    // the text written in the scene file.
    w.store->setInt("allCoins", 321);
    ASSERT_EQ(w.world.scenes().loadNow(0), "");
    w.frames(2);
    EXPECT_FLOAT_EQ(on<ui::Slider>("Canvas/SettingsPanel/Panel/EffectsSlider").value(), 1.0f);
    EXPECT_FLOAT_EQ(on<ui::Slider>("Canvas/SettingsPanel/Panel/MusicSlider").value(), 0.4f);
    EXPECT_FLOAT_EQ(on<AudioSource>("Music").getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(on<AudioSource>("Click").getVolume(), 1.0f);
    // Our sliders raise their event when set, so the defaults are stored for the other screens.
    EXPECT_FLOAT_EQ(w.store->getFloat("Volume_Value", -1), 1.0f);
    // The same defaults are checked in the store, because the selection and loading screens are
    // silent when no volume is stored there.
    EXPECT_FLOAT_EQ(w.store->getFloat("Music_Value", -1), 0.4f);
    EXPECT_EQ(on<ui::Text>("Canvas/Coins/Count").text, "321");
    EXPECT_EQ(on<ui::Text>("Canvas/Title/Name").text, "Critter Rally");
    EXPECT_TRUE(on<AudioSource>("Music").isPlaying());
}

// Everything goes through pointer input and the scene's own wiring, so a button with a wrong
// target or method name in the file fails here even when the component works.
TEST_F(Screens, TheSettingsPanelOpensItsSlidersStoreAndItCloses) {
    ASSERT_EQ(w.world.scenes().loadNow(0), "");
    w.frames(2);
    EXPECT_FALSE(w.world.findByPath("Canvas/SettingsPanel")->activeSelf());
    ASSERT_TRUE(press("Canvas/Settings"));
    ASSERT_TRUE(w.world.findByPath("Canvas/SettingsPanel")->activeSelf());
    // A press at the left end of the music slider drags it to 0 and stores 0 at once.
    auto& slider = on<ui::Slider>("Canvas/SettingsPanel/Panel/MusicSlider");
    // The point lies one unit inside the left edge and halfway down, so it hits the slider at its
    // lowest end. The rectangle can only be read once the panel is open and laid out.
    Rect r = slider.object().require<ui::RectTransform>().screenRect();
    w.world.input().setPointer({r.x + 1, r.y + r.height / 2}, true);
    w.world.tick(1.0 / 60);
    w.world.input().setPointer({r.x + 1, r.y + r.height / 2}, false);
    w.world.tick(1.0 / 60);
    EXPECT_FLOAT_EQ(w.store->getFloat("Music_Value", -1), 0.0f);
    EXPECT_FLOAT_EQ(on<AudioSource>("Music").getVolume(), 0.0f);
    ASSERT_TRUE(press("Canvas/SettingsPanel/Panel/Done"));
    EXPECT_FALSE(w.world.findByPath("Canvas/SettingsPanel")->activeSelf());
    // Closing the panel must not write the volume again or bring back the default of 0.4.
    EXPECT_FLOAT_EQ(w.store->getFloat("Music_Value", -1), 0.0f);
}

// The ids must arrive from the settings asset on both ad components, and the object has to be
// marked to survive loads, or it would go with the menu scene.
TEST_F(Screens, TheMenuMakesThePersistentAdsObjectWithTheSettingsIds) {
    ASSERT_EQ(w.world.scenes().loadNow(0), "");
    w.frames(1);
    SceneObject* ads = w.world.findByPath("Ads");
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->survivesLoads());
    EXPECT_EQ(MediationController::ins.get(), ads->getComponent<MediationController>());
    EXPECT_EQ(MediationController::ins->RewAdUnitId, "cr-android-rewarded-coins-500");
    EXPECT_EQ(VideoNetworkManager::ins->gameId, "critter-rally-android");
    EXPECT_EQ(VideoNetworkManager::ins->rewardedPlacementId, "rewarded-coins");
    ASSERT_TRUE(press("Canvas/Play"));
    w.frames(1);
    EXPECT_EQ(w.world.currentScene().buildIndex, 1);
    // The pointer is compared, not just the name, so a second object made by the next screen would
    // not pass for the first.
    EXPECT_EQ(w.world.findByPath("Ads"), ads) << "it survives the load";
}

// However often the menu is visited, one controller lives, and the selection screen's rewards still
// arrive through it.
TEST_F(Screens, OneAdsControllerLivesHoweverOftenTheMenuIsVisited) {
    ASSERT_EQ(w.world.scenes().loadNow(0), "");
    w.frames(1);
    MediationController* first = MediationController::ins.get();
    ASSERT_NE(first, nullptr);
    // Each of the twenty rounds leaves the menu and comes back, which loads the menu scene anew
    // with its own way of making the ads object. The two frames after each request let the load
    // happen and the new scene run.
    for (int visit = 0; visit < 20; ++visit) {
        w.world.scenes().load(1);
        w.frames(2);
        w.world.scenes().load(0);
        w.frames(2);
    }
    // The ads object is a root, so counting over the roots finds any duplicate. The check on ins
    // alone would miss a second controller that lived on without being the current one.
    int controllers = 0;
    for (SceneObject* root : w.world.roots())
        if (root->getComponent<MediationController>()) ++controllers;
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(MediationController::ins.get(), first);
    w.world.scenes().load(1);
    // 240 frames are four seconds at the default step, time for the controller to get a video
    // after the last load.
    w.frames(240);
    ASSERT_EQ(w.world.currentScene().buildIndex, 1);
    EXPECT_TRUE(first->rewardedAd) << "the one controller keeps a video loaded";
    // The reward callback is called directly, without playing a video. It has to find the
    // selection screen now open, which adds 500 to a balance of none and opens the completion
    // panel.
    first->onUserEarnedReward(AdReward{});
    EXPECT_EQ(w.store->getInt("allCoins", -1), 500);
    EXPECT_TRUE(w.world.findByPath("Canvas/AdComplete")->activeSelf());
}

// The order in the scene file is the meaning of AnimalNum, so the models, the names and the arrows
// are all held to the same index.
TEST_F(Screens, TheSelectionShowsTheRosterInOrderWithItsNames) {
    ASSERT_EQ(w.world.scenes().loadNow(1), "");
    w.frames(2);
    auto& select = on<AnimalSelect>("AnimalSelect");
    ASSERT_EQ(select.Animals.size(), 8u);
    // The two lists run in parallel: entry i of one is the model file and entry i of the other the
    // name expected for animal i.
    const char* models[] = {"wolf", "fox", "deer", "bear", "rabbit", "tiger", "horse", "elephant"};
    const char* names[] = {"Wolf", "Fox", "Deer", "Bear", "Rabbit", "Tiger", "Horse", "Elephant"};
    for (int i = 0; i < 8; ++i) {
        auto* mr = select.Animals[static_cast<std::size_t>(i)]->getComponent<ModelRenderer>();
        ASSERT_NE(mr, nullptr) << i;
        EXPECT_EQ(mr->model().path, std::string("models/") + models[i] + ".json");
        // Only the first animal may be active after the start. Two active ones would overlap, and
        // the name label takes the first active one.
        EXPECT_EQ(select.Animals[static_cast<std::size_t>(i)]->activeSelf(), i == 0) << i;
    }
    // Each pass checks index i and then presses right to reach i + 1. The last pass only checks,
    // as the right arrow is off at 7, so seven presses end at a stored 7.
    for (int i = 0; i < 8; ++i) {
        w.frames(1);
        EXPECT_EQ(on<ui::Text>("Canvas/AnimalName").text, names[i]);
        EXPECT_EQ(on<ui::Button>("Canvas/Right").interactable, i < 7) << i;
        EXPECT_EQ(on<ui::Button>("Canvas/Left").interactable, i > 0) << i;
        if (i < 7) ASSERT_TRUE(press("Canvas/Right")) << i;
    }
    EXPECT_EQ(w.store->getInt("AnimalNum", -1), 7);
    ASSERT_TRUE(press("Canvas/Back"));
    w.frames(1);
    EXPECT_EQ(w.world.currentScene().buildIndex, 0);
}

// This follows one reward from the offer to the balance: the menu makes the ads object, the
// selection opens the offer, a network shows its video, and closing the watched video pays.
TEST_F(Screens, TheVideoOfferOpensWatchesAndPaysThroughTheRealScreens) {
    ASSERT_EQ(w.world.scenes().loadNow(0), "");  // the ads object comes with the menu
    // A fixed seed makes the run repeat, whatever random choices the frames that follow make.
    w.world.random().seed(5);
    ASSERT_TRUE(press("Canvas/Play"));
    w.frames(240);  // both networks have their videos by now
    ASSERT_EQ(w.world.currentScene().buildIndex, 1);
    ASSERT_TRUE(press("Canvas/FreeCoins"));
    EXPECT_TRUE(w.world.findByPath("Canvas/WatchVideo")->activeSelf());
    ASSERT_TRUE(press("Canvas/WatchVideo/Panel/Watch"));
    EXPECT_FALSE(w.world.findByPath("Canvas/WatchVideo")->activeSelf());
    SceneObject* overlay = w.world.findByPath("AdOverlay");
    ASSERT_NE(overlay, nullptr) << "one of the two networks shows its video";
    AdOverlay& video = overlay->require<AdOverlay>();
    // The result of press is not checked because it is true whenever the element has a place on
    // the screen, even if the overlay takes the press. What counts is that the scene stays at
    // index 1.
    press("Canvas/Play");
    w.frames(1);
    EXPECT_EQ(w.world.currentScene().buildIndex, 1) << "nothing below the video takes a press";
    // The loop stops as soon as the video counts as watched. The bound of 60 * 20 ticks, twenty
    // seconds, keeps a video that never ends from hanging the test.
    for (int i = 0; i < 60 * 20 && !video.watched(); ++i) w.world.tick(1.0 / 60);
    ASSERT_TRUE(video.watched());
    w.frames(2);
    ASSERT_TRUE(press("AdOverlay/Close"));
    // A few frames pass between closing the video and the checks, so the reward has time to travel
    // back to the screen.
    w.frames(3);
    EXPECT_EQ(w.store->getInt("allCoins", -1), 500);
    EXPECT_TRUE(w.world.findByPath("Canvas/AdComplete")->activeSelf());
    ASSERT_TRUE(press("Canvas/AdComplete/Panel/Ok"));
    EXPECT_FALSE(w.world.findByPath("Canvas/AdComplete")->activeSelf());
    // The label has to follow the store while the screen is open, as it was last loaded before the
    // 500 were paid.
    EXPECT_EQ(on<ui::Text>("Canvas/Coins/Count").text, "500");
    EXPECT_EQ(logCapture().errorCount(), 0);
}

TEST_F(Screens, TheLoadingScreenHandsOverToTheRaceOnItsTwoHundredFiftiethFrame) {
    // A quarter is stored before the load, so the volume found later cannot be a default or full
    // volume.
    w.store->setFloat("Music_Value", 0.25f);
    ASSERT_EQ(w.world.scenes().loadNow(2), "");
    auto& music = on<AudioSource>("Music");
    // All 249 ticks must pass with no request. The next one asks, and the load itself waits for
    // the tick after that, which is why the two are checked one at a time.
    for (int frame = 1; frame <= 249; ++frame) w.world.tick(1.0 / 60);
    EXPECT_FLOAT_EQ(music.getVolume(), 0.25f);
    EXPECT_FALSE(w.world.scenes().hasPending());
    w.world.tick(1.0 / 60);
    EXPECT_TRUE(w.world.scenes().hasPending());
    w.world.tick(1.0 / 60);
    EXPECT_EQ(w.world.currentScene().buildIndex, 3);
}

// The stored choice is followed across three scene loads: two presses make it 2, Deer in the
// roster, and it must still be 2 when the race scene is current.
TEST_F(Screens, MenuPlayTwoRightArrowsPlayThenLoadingAsksForTheRaceWithAnimalTwo) {
    ASSERT_EQ(w.world.scenes().loadNow(0), "");
    w.frames(2);
    ASSERT_TRUE(press("Canvas/Play"));
    w.frames(1);
    ASSERT_EQ(w.world.currentScene().buildIndex, 1);
    ASSERT_TRUE(press("Canvas/Right"));
    ASSERT_TRUE(press("Canvas/Right"));
    EXPECT_EQ(on<ui::Text>("Canvas/AnimalName").text, "Deer");
    ASSERT_TRUE(press("Canvas/Play"));
    w.frames(1);
    ASSERT_EQ(w.world.currentScene().buildIndex, 2);
    EXPECT_EQ(w.store->getInt("AnimalNum", -1), 2);
    // The loading screen's first frame is the one its scene was made in.
    const uint64_t first = w.world.time().frameCount;
    while (w.world.currentScene().buildIndex == 2 && w.world.time().frameCount < first + 400) w.world.tick(1.0 / 60);
    // The frame the scene was made in already counts as its first step. The 250th step is
    // therefore at first + 249, and the load happens one frame later, a difference of 250. The
    // loop's limit of 400 frames only ends a run in which the race never comes.
    EXPECT_EQ(w.world.time().frameCount - first, 250u) << "asked on its 250th frame step, loaded at the next frame";
    EXPECT_EQ(w.world.currentScene().buildIndex, 3);
    EXPECT_EQ(w.store->getInt("AnimalNum", -1), 2);
    EXPECT_EQ(logCapture().errorCount(), 0);
}

}  // namespace
