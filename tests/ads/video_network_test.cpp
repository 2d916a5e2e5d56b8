// The second network: its SDK stand-in's outcomes, and its manager's handling of each outcome.
#include "ad_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kits/adnet/ad_overlay.h"
#include "kits/adnet/reward_link.h"

#include <gtest/gtest.h>

using namespace cr;
using adtest::AdWorld;

namespace {

/// A stand-in selection screen that notes what the ad code asks of it.
class FakeScreen : public Behaviour, public RewardScreen {
public:
    int paid = 0, completePanels = 0, notAvailablePanels = 0;
    // Pays by adding to the stored total, so a second payment for one video would show up as 1000
    // coins, not 500.
    void Cash_Free() override { ++paid; world().settings().setInt("allCoins", world().settings().getInt("allCoins", 0) + 500); }
    void showAdComplete() override { ++completePanels; }
    void showAdNotAvailable() override { ++notAvailablePanels; }
};

struct NetworkWorld : AdWorld {
    explicit NetworkWorld(const AdSettings& s = adtest::quickSettings()) : AdWorld(s) {
        SceneObject& o = world.createObject("Network");
        // Kept inactive until both components hold their settings, so that neither starts up
        // before it has the ids and rates it needs.
        o.setActive(false);
        network = &o.addComponent<VideoNetwork>();
        network->settings.asset = adSettings;
        manager = &o.addComponent<VideoNetworkManager>();
        // Both components share one settings asset, so the placement the manager asks for is one
        // the network knows.
        manager->settings = network->settings;
        o.setActive(true);
        screen = &world.createObject("Screen").addComponent<FakeScreen>();
        reward_link::setScreen(*screen, *screen);
    }
    FakeScreen* screen = nullptr;
    // Asks by the manager's own placement id, so it means something only once the manager has
    // taken that id from the settings.
    bool ready() { return network->isReady(manager->rewardedPlacementId); }
};

TEST(VideoNetwork, TheManagerStartsTheNetworkWithTheSettingsIdsAndLoadsItsPlacement) {
    NetworkWorld w;
    EXPECT_EQ(w.manager->gameId, "test-game");
    EXPECT_EQ(w.manager->rewardedPlacementId, "test-rewarded-placement");
    EXPECT_TRUE(w.manager->testMode);
    ASSERT_TRUE(w.until([&] { return w.ready(); }, 30));
    EXPECT_TRUE(w.network->isInitialized());
    EXPECT_TRUE(w.network->testMode());
    // The load made at start-up is the baseline for the load counts in the outcome table below.
    EXPECT_EQ(w.network->loadsRequested(), 1);
}

/// How a show ends, and what the manager must make of it.
struct Outcome {
    const char* name;
    bool loadFirst;        // wait for the placement before showing
    float failureRate;
    // Names the button object, which is Close in both pressing cases; before the end only its
    // label reads Skip.
    const char* press;     // "Close" after the end, "Skip" before it, "" to not press
    // True waits until the video counts as watched, false only until the button can be pressed.
    // Read only when a button is pressed.
    bool waitForEnd;
    int coins;
    int completePanels;
    int notAvailablePanels;
    // Includes the start-up load: 2 means the manager asked again after the show, 1 that it did
    // not, as after a skip.
    int loadsAfter;        // loads asked for in all
};

// Each case runs in a fresh world, so coins, panels and loads count from zero. Watched to the end,
// for example: one load at start-up, the show, a press after the end, then 500 coins, one complete
// panel and a second load. A skip pays nothing and opens no panel, while both failures open the
// not-available panel and load again.
TEST(VideoNetwork, EachOutcomeIsSettledAsTheGameNeeds) {
    const Outcome cases[] = {
        {"watched to the end", true, 0, "Close", true, 500, 1, 0, 2},
        {"skipped", true, 0, "Close", false, 0, 0, 0, 1},
        {"player failed", true, 1, "", false, 0, 0, 1, 2},
        {"nothing loaded yet", false, 0, "", false, 0, 0, 1, 2},
    };
    for (const Outcome& c : cases) {
        AdSettings s = adtest::quickSettings();
        // Only the rates 0 and 1 are used, so no case depends on chance.
        s.network.showFailureRate = c.failureRate;
        NetworkWorld w(s);
        if (c.loadFirst) ASSERT_TRUE(w.until([&] { return w.ready(); }, 30)) << c.name;
        w.manager->ShowRewardedVideo();
        // Checked for null only in the cases that press a button; the failing cases never use it.
        AdOverlay* overlay = w.network->overlay();
        if (*c.press) {
            ASSERT_NE(overlay, nullptr) << c.name;
            if (c.waitForEnd) {
                ASSERT_TRUE(w.until([&] { return overlay->watched(); })) << c.name;
            } else {
                // Needs no assertion of its own: if the button never became closable, the press
                // below would return false and fail the case.
                w.until([&] { return overlay->closable(); });
                EXPECT_EQ(w.world.findByPath("AdOverlay/Close/Label")->require<ui::Text>().text, "Skip") << c.name;
            }
            EXPECT_TRUE(adtest::pressOverlay(w.world, c.press)) << c.name;
        }
        // Gives the outcome time to reach the manager and the overlay time to go before anything
        // is counted.
        w.frames(5);
        EXPECT_EQ(w.coins(), c.coins) << c.name;
        EXPECT_EQ(w.screen->completePanels, c.completePanels) << c.name;
        EXPECT_EQ(w.screen->notAvailablePanels, c.notAvailablePanels) << c.name;
        EXPECT_EQ(w.network->loadsRequested(), c.loadsAfter) << c.name;
        EXPECT_EQ(w.world.findByPath("AdOverlay"), nullptr) << c.name;
    }
}

TEST(VideoNetwork, SkipShowsOnlyAfterItsDelayAndAShownPlacementMustLoadAgain) {
    NetworkWorld w;  // skip after 0.5 s
    ASSERT_TRUE(w.until([&] { return w.ready(); }, 30));
    w.manager->ShowRewardedVideo();
    EXPECT_FALSE(w.ready()) << "a shown video is used up";
    AdOverlay* overlay = w.network->overlay();
    // Two frames must fall short of the 0.5 s delay and seven in all must pass it, so these counts
    // depend on the fixture's frame step.
    w.frames(2);
    EXPECT_FALSE(overlay->closable());
    EXPECT_FALSE(adtest::pressOverlay(w.world, "Close"));
    w.frames(5);
    EXPECT_TRUE(overlay->closable());
    // A second show while this one plays fails: the player is busy.
    int failures = 0;
    VideoNetwork::ShowListener l;
    // Counts only NothingLoaded, so a failure for another reason would leave the count at 0. The
    // first show used up the loaded video.
    l.failed = [&](const std::string&, ShowError e, const std::string&) { failures += e == ShowError::NothingLoaded ? 1 : 0; };
    // Goes straight to the network, so the manager's own listener and panels play no part.
    w.network->show(w.manager->rewardedPlacementId, l);
    w.frames(1);
    EXPECT_EQ(failures, 1);
}

TEST(VideoNetwork, NoGameIdMeansNoNetwork) {
    AdSettings s = adtest::quickSettings();
    s.network.gameId = "";
    NetworkWorld w(s);
    w.frames(10);
    EXPECT_FALSE(w.network->isInitialized());
    // A network that never started must still answer the request, so the player sees the
    // not-available panel and gets no coins.
    w.manager->ShowRewardedVideo();
    w.frames(2);
    EXPECT_EQ(w.screen->notAvailablePanels, 1);
    EXPECT_EQ(w.coins(), 0);
}

}  // namespace
