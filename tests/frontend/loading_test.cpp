// The loading screen: the race is asked for once, on the 250th frame step, whatever the frame rate
// and the time scale; the music plays at the stored volume.
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "frontend/loading.h"
#include "front_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace cr;
using fetest::FrontWorld;

namespace {

struct LoadingScreen {
    Loading* loading = nullptr;
    AudioSource* music = nullptr;
};

// The root is built inactive and switched on last, so the loading component has its music
// reference by the time it starts.
LoadingScreen buildLoading(World& w) {
    SceneObject& root = w.createObject("Loading");
    root.setActive(false);
    LoadingScreen s;
    s.music = &w.createObject("Music", &root.transform()).addComponent<AudioSource>();
    s.loading = &root.addComponent<Loading>();
    s.loading->Music_Aud = Ref<AudioSource>(s.music);
    // Kept across loads, so it goes on receiving frame steps after the race has loaded.
    w.keepAcrossLoads(root);
    root.setActive(true);
    return s;
}

TEST(Loading, AsksForTheRaceExactlyOnceOnItsTwoHundredFiftiethFrame) {
    struct Case { double dt; float timeScale; };
    // The frame length and the time scale vary while the expected frame stays 250, so a counter
    // driven by elapsed time would fail in at least one case.
    const Case cases[] = {{1.0 / 60, 1}, {1.0 / 30, 1}, {1.0 / 144, 0.5f}};
    for (const Case& c : cases) {
        FrontWorld w;
        std::string dir = w.host.dataDir().string() + "/scenes";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/race.json") << R"({"scene": "Race", "objects": [{"name": "Track"}]})";
        // All four entries use one small file, as only the build index matters: the check below
        // tells the race from the others by its index of 3.
        w.world.scenes().setBuildList({{0, "Menu", dir + "/race.json"}, {1, "Select", dir + "/race.json"},
                                       {2, "Loading", dir + "/race.json"}, {3, "Race", dir + "/race.json"}});
        auto s = buildLoading(w.world);
        int askedOn = 0;
        // The loop runs on for 350 frames after the request. The screen outlives the load, so a
        // counter that asked again would raise loadsDone above 1.
        for (int frame = 1; frame <= 600; ++frame) {
            w.world.tick(c.dt);
            if (frame == 1) w.world.time().timeScale = c.timeScale;  // after the screen set it to 1
            // Only the first frame with a pending load is kept, as seen right after the tick that
            // made the request.
            if (w.world.scenes().hasPending() && askedOn == 0) askedOn = frame;
        }
        EXPECT_EQ(askedOn, 250) << "dt " << c.dt;
        EXPECT_EQ(w.world.scenes().loadsDone(), 1) << "dt " << c.dt;
        EXPECT_EQ(w.world.currentScene().buildIndex, 3);
        EXPECT_TRUE(s.loading->requested());
    }
}

// The start of 0.02 and the two bounds leave little room for the step. With 0.4, for example, the
// counter is 99.62 after 249 frames and 100.02 after 250.
TEST(Loading, CounterStepsByFramesFromItsStart) {
    FrontWorld w;
    auto s = buildLoading(w.world);
    EXPECT_FLOAT_EQ(s.loading->counter(), 0.02f);
    w.frames(249);
    EXPECT_LT(s.loading->counter(), 100.0f);
    EXPECT_FALSE(s.loading->requested());
    w.frames(1);
    EXPECT_GE(s.loading->counter(), 100.0f);
    EXPECT_TRUE(s.loading->requested());
}

TEST(Loading, PlaysTheMusicAtTheStoredVolumeAndSilentWithNone) {
    struct Case { bool stored; float value; float expected; };
    // A stored 0 and a missing key both give silence, and 0.7 shows that the stored value is
    // really read.
    const Case cases[] = {{false, 0, 0}, {true, 0.7f, 0.7f}, {true, 0, 0}};
    for (const Case& c : cases) {
        FrontWorld w;
        if (c.stored) w.store->setFloat("Music_Value", c.value);
        // Time is stopped before the screen is built, as a paused scene would leave it, so the 1
        // found after the first frame must come from the loading screen.
        w.world.time().timeScale = 0;
        auto s = buildLoading(w.world);
        w.frames(1);
        EXPECT_FLOAT_EQ(s.music->getVolume(), c.expected);
        EXPECT_EQ(w.world.time().timeScale, 1.0f);
    }
}

}  // namespace
