// The main menu: the stored volumes on the sliders and the sounds, what a slider stores, and the
// menu's buttons.
#include "engine/assets/scene_manager.h"
#include "engine/platform/open_url.h"
#include "front_world.h"
#include "screens.h"

#include <gtest/gtest.h>

using namespace cr;
using fetest::FrontWorld;

namespace {

// With an empty store the defaults must reach five places that could drift apart: the sliders, the
// sources, the menu's own fields, the store and the time scale.
TEST(Menu, FirstStartShowsEffects1AndMusic04AndStoresThem) {
    FrontWorld w;
    auto m = fetest::buildMenu(w.world);
    w.frames(1);
    EXPECT_EQ(w.world.time().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(m.volume->value(), 1.0f);
    EXPECT_FLOAT_EQ(m.music->value(), 0.4f);
    EXPECT_FLOAT_EQ(m.click->getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m.musicSource->getVolume(), 0.4f);
    EXPECT_FLOAT_EQ(m.menu->val_Volume, 1.0f);
    EXPECT_FLOAT_EQ(m.menu->val_Music, 0.4f);
    // Setting the sliders raised their value-changed events, which store what a slider stores.
    EXPECT_FLOAT_EQ(w.store->getFloat("Volume_Value", -1), 1.0f);
    EXPECT_FLOAT_EQ(w.store->getFloat("Music_Value", -1), 0.4f);
}

TEST(Menu, ASliderChangeStoresAndAppliesAtOnceAndTheNextStartUsesIt) {
    struct Case { float effects; float music; };
    // The pairs take in both ends of the range, and the middle one uses two different values so
    // that swapped sliders or keys would show.
    const Case cases[] = {{0, 0}, {0.25f, 0.9f}, {1, 1}};
    for (const Case& c : cases) {
        FrontWorld w;
        {
            auto m = fetest::buildMenu(w.world);
            w.frames(1);
            // No frame runs between setting the sliders and the checks below, so the event has to
            // store and apply the values within setValue itself.
            m.volume->setValue(c.effects);
            m.music->setValue(c.music);
            EXPECT_FLOAT_EQ(w.store->getFloat("Volume_Value", -1), c.effects);
            EXPECT_FLOAT_EQ(w.store->getFloat("Music_Value", -1), c.music);
            EXPECT_FLOAT_EQ(m.click->getVolume(), c.effects);
            EXPECT_FLOAT_EQ(m.musicSource->getVolume(), c.music);
            EXPECT_FLOAT_EQ(m.menu->val_Volume, c.effects);
            EXPECT_FLOAT_EQ(m.menu->val_Music, c.music);
        }
        // The store is reopened from its file, so the values read from here on are those that were
        // really written out.
        w.restart();
        // A second world stands for the next start. It has no state of the first menu and shares
        // only the reopened store, which must be set before the menu is built in it.
        World next;
        next.setSettings(w.store);
        auto again = fetest::buildMenu(next);
        next.tick(1.0 / 60);
        // Zero is the telling case: code that took 0 to mean nothing stored would bring back 1 and
        // 0.4.
        EXPECT_FLOAT_EQ(again.volume->value(), c.effects) << "a stored 0 is not replaced by the default";
        EXPECT_FLOAT_EQ(again.music->value(), c.music);
        EXPECT_FLOAT_EQ(again.click->getVolume(), c.effects);
        EXPECT_FLOAT_EQ(again.musicSource->getVolume(), c.music);
    }
}

TEST(Menu, OpeningAndClosingTheSettingsPanelChangesNoStoredValue) {
    FrontWorld w;
    auto m = fetest::buildMenu(w.world);
    w.frames(1);
    // The snapshot is taken after the first frame, because that frame stores the default volumes
    // and would otherwise count as a change.
    auto before = w.store->all();
    m.menu->Settings(true);
    EXPECT_TRUE(m.panel->activeSelf());
    m.menu->Settings(false);
    EXPECT_FALSE(m.panel->activeSelf());
    auto after = w.store->all();
    // The sizes have to match before the loop, since it indexes both lists by the same i.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].value, before[i].value);
    }
}

// PlayGame only asks for the scene, so the load is still pending here, and going to the selection
// must not count as quitting. Only Exit sets the quit request.
TEST(Menu, PlayGoesToTheSelectionAndExitQuits) {
    FrontWorld w;
    w.world.scenes().setBuildList({{0, "Menu", "scenes/menu.json"}, {1, "Select", "scenes/select.json"}});
    auto m = fetest::buildMenu(w.world);
    w.frames(1);
    m.menu->PlayGame();
    EXPECT_TRUE(w.world.scenes().hasPending());
    EXPECT_FALSE(w.world.quitRequested());
    m.menu->Exit();
    EXPECT_TRUE(w.world.quitRequested());
}

TEST(Menu, RateOpensTheStorePageFromTheSettingsThroughTheSafeOpener) {
    struct Case { const char* address; bool opened; };
    // One web address must reach the opener unchanged. The script address and the empty one must
    // not reach it at all.
    const Case cases[] = {{"https://critterrally.example/store", true}, {"javascript:alert(1)", false}, {"", false}};
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        // The opener is replaced by one that records the address, so no browser starts. It holds a
        // reference to a local list, so it has to be removed before this pass ends.
        setUrlOpener([&](const std::string& url) { opened.push_back(url); return true; });
        FrontWorld w;
        auto m = fetest::buildMenu(w.world);
        // The address comes from the settings asset on the menu, and a new one is put in for each
        // case before the first frame.
        m.menu->app.asset = std::make_shared<AppSettings>(AppSettings{c.address});
        w.frames(1);
        m.menu->RateGames();
        setUrlOpener(nullptr);
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.address;
            EXPECT_EQ(opened[0], c.address);
        } else {
            EXPECT_TRUE(opened.empty()) << c.address;
        }
    }
}

}  // namespace
