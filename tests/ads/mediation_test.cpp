// The advertising controller with both networks and a real selection screen: start-up, the log
// texts, where each request goes, what each outcome pays, and which thread runs what.
#include "../frontend/screens.h"
#include "ad_fixture.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "kits/adnet/ad_overlay.h"

#include <gtest/gtest.h>

using namespace cr;
using adtest::AdWorld;
using adtest::ThreadLog;

namespace {

// Clears the captured log before each test, because the tests count lines and errors in it and
// would otherwise also count those of an earlier test.
class Mediation : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        logCapture().clear();
    }
};

/// Frames until the controller holds a loaded video.
bool loaded(AdWorld& w) { return w.until([&] { return w.controller->rewardedAd != nullptr; }, 60); }

TEST_F(Mediation, StartUpInitialisesOnTheWorkerAndLoadsOnTheMainThread) {
    // Made before the world so that it hears the start-up lines, and destroyed after it.
    ThreadLog log;
    AdWorld w;
    w.makeAdsObject();
    EXPECT_EQ(MediationController::ins.get(), w.controller);
    EXPECT_TRUE(w.ads->survivesLoads());
    EXPECT_EQ(w.controller->RewAdUnitId, "test-rewarded-unit");
    ASSERT_TRUE(loaded(w));

    auto init = log.with("Initialization complete.");
    // The same text is logged twice, first by the handler on the worker and then by the step it
    // defers to the main thread; the thread ids tell them apart.
    ASSERT_EQ(init.size(), 2u);
    EXPECT_NE(init[0].thread, ThreadLog::mainThread()) << "the SDK calls the handler on its own thread";
    EXPECT_EQ(init[1].thread, ThreadLog::mainThread()) << "the deferred step runs on the main thread";
    auto loadedLines = log.with("Rewarded ad loaded.");
    ASSERT_EQ(loadedLines.size(), 1u);
    EXPECT_EQ(loadedLines[0].thread, ThreadLog::mainThread());
    EXPECT_EQ(w.sdk->loadsRequested(), 1);
    EXPECT_EQ(w.controller->rewardedAd->unitId(), "test-rewarded-unit");
}

TEST_F(Mediation, LoadFailuresAreLoggedWithTheirTextsAndNotRetried) {
    AdSettings s = adtest::quickSettings();
    s.mobile.fillRate = 0;
    s.mobile.loadFailureMessage = "No fill.";
    AdWorld w(s);
    w.makeAdsObject();
    // Three seconds, where initialisation and the load take about half a second, so a retry would
    // have had time to raise the request count.
    w.frames(30);
    EXPECT_EQ(logCapture().count("Rewarded ad failed to load with error: No fill."), 1);
    EXPECT_EQ(w.sdk->loadsRequested(), 1);
    EXPECT_EQ(w.controller->rewardedAd, nullptr);
    // A load that ends with neither a video nor an error.
    w.controller->onRewardedAdLoaded(nullptr, nullptr);
    // The full stop right after "load" tells this text from the one with an error, and the prefix
    // shows that it is logged as information.
    EXPECT_TRUE(logCapture().contains("info: Rewarded ad failed to load."));
}

TEST_F(Mediation, AWatchedVideoLogsEveryEventAndThePaidTextHasNoClosingParenthesis) {
    ThreadLog log;
    AdWorld w;
    w.makeAdsObject();
    auto screen = fetest::buildSelection(w.world);
    ASSERT_TRUE(loaded(w));
    // Held here because closing makes the controller replace its video, and the destroyed state of
    // the old one is checked at the end.
    auto first = w.controller->rewardedAd;
    w.controller->ShowRewardedAd();
    AdOverlay* overlay = first->overlay();
    ASSERT_NE(overlay, nullptr);
    w.frames(3);
    ASSERT_TRUE(adtest::pressOverlay(w.world, "Video"));
    ASSERT_TRUE(w.until([&] { return overlay->watched(); }));
    w.frames(1);
    ASSERT_TRUE(adtest::pressOverlay(w.world, "Close"));
    w.frames(2);

    const char* texts[] = {"Rewarded ad opening.", "Rewarded ad recorded an impression.", "Rewarded ad recorded a click.",
                           "Rewarded ad closed."};
    for (const char* t : texts) {
        auto lines = log.with(t);
        ASSERT_EQ(lines.size(), 1u) << t;
        // with() matches any line that contains the text, so the whole line is compared as well.
        EXPECT_EQ(lines[0].text, t);
        EXPECT_EQ(lines[0].thread, ThreadLog::mainThread()) << t;
    }
    auto paid = log.with("paid event");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].text, "Rewarded ad received a paid event. (currency: USD, value: 12000");
    EXPECT_NE(paid[0].text.back(), ')');
    EXPECT_EQ(paid[0].thread, ThreadLog::mainThread());
    EXPECT_EQ(paidEventText({"EUR", 7}), "Rewarded ad received a paid event. (currency: EUR, value: 7");

    // Closing replaced the shown video: destroyed through the SDK, and a new load started.
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(w.sdk->loadsRequested(), 2);
    // A missing coin count reads as 0, so 500 means that exactly one reward was paid.
    EXPECT_EQ(w.coins(), 500);
    EXPECT_TRUE(screen.panelComplete->activeSelf());
    EXPECT_EQ(logCapture().errorCount(), 0);
}

TEST_F(Mediation, EachVideoWatchedToTheEndAddsExactly500OnEitherNetwork) {
    enum class Net { Mobile, Second };
    for (Net net : {Net::Mobile, Net::Second}) {
        AdWorld w;
        w.makeAdsObject();
        auto screen = fetest::buildSelection(w.world);
        // Starting from 37 shows that a reward is added to the stored coins and does not replace
        // them: 537 after the first round, 1037 after the second.
        w.host.settings().setInt("allCoins", 37);
        for (int round = 1; round <= 2; ++round) {
            AdOverlay* overlay = nullptr;
            if (net == Net::Mobile) {
                // The second round waits here for the video whose load began when the first one
                // closed.
                ASSERT_TRUE(loaded(w));
                w.controller->ShowRewardedAd();
                overlay = w.controller->rewardedAd->overlay();
            } else {
                ASSERT_TRUE(w.until([&] { return w.network->isReady(w.manager->rewardedPlacementId); }, 60));
                w.manager->ShowRewardedVideo();
                overlay = w.network->overlay();
            }
            ASSERT_NE(overlay, nullptr);
            // Hidden before each reward, so the check below proves that this round opened the
            // panel and not the one before.
            screen.panelComplete->setActive(false);
            ASSERT_TRUE(w.until([&] { return overlay->watched(); }));
            // On the mobile SDK the reward arrives in this frame, ahead of the close; on the
            // second network it follows the press on Close.
            w.frames(1);
            ASSERT_TRUE(adtest::pressOverlay(w.world, "Close"));
            w.frames(2);
            EXPECT_EQ(w.coins(), 37 + 500 * round) << (net == Net::Mobile ? "mobile" : "second") << " round " << round;
            EXPECT_TRUE(screen.panelComplete->activeSelf());
            EXPECT_FALSE(screen.panelNotAvailable->activeSelf());
        }
    }
}

TEST_F(Mediation, AVideoClosedEarlyPaysNothingAndStartsANewLoad) {
    AdWorld w;
    w.makeAdsObject();
    auto screen = fetest::buildSelection(w.world);
    ASSERT_TRUE(loaded(w));
    auto first = w.controller->rewardedAd;
    w.controller->ShowRewardedAd();
    w.frames(5);
    ASSERT_TRUE(adtest::pressOverlay(w.world, "Close"));
    w.frames(2);
    EXPECT_TRUE(logCapture().contains("Rewarded ad closed."));
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(w.sdk->loadsRequested(), 2);
    ASSERT_TRUE(loaded(w));
    // A fair comparison, since `first` still holds the old video and its address cannot be reused
    // for the new one.
    EXPECT_NE(w.controller->rewardedAd, first);
    // Four seconds, longer than the 2 s video, so a late reward would show up in the coins.
    w.frames(40);
    EXPECT_EQ(w.coins(), 0);
    EXPECT_FALSE(screen.panelComplete->activeSelf());
}

TEST_F(Mediation, ARequestBeforeTheFirstLoadHasFinishedGoesToTheSecondNetwork) {
    AdWorld w;
    w.makeAdsObject();
    auto screen = fetest::buildSelection(w.world);
    // One frame is 0.1 s, less than the 0.2 s of initialisation, so the start-up load has not been
    // asked for yet and the single load counted below belongs to the request.
    w.frames(1);
    ASSERT_EQ(w.controller->rewardedAd, nullptr);
    w.controller->ShowRewardedAd();
    EXPECT_EQ(w.network->showsRequested(), 1);
    EXPECT_EQ(w.sdk->loadsRequested(), 1) << "the request starts a load of its own";
    EXPECT_EQ(w.sdk->showsStarted(), 0);
}

TEST_F(Mediation, AFailedShowOnTheMobileSdkIsLoggedReloadsAndShowsNoPanel) {
    AdSettings s = adtest::quickSettings();
    s.mobile.showFailureRate = 1;
    s.mobile.showFailureMessage = "Player broke.";
    AdWorld w(s);
    w.makeAdsObject();
    auto screen = fetest::buildSelection(w.world);
    ASSERT_TRUE(loaded(w));
    w.controller->ShowRewardedAd();
    w.frames(2);
    EXPECT_TRUE(logCapture().contains("info: Rewarded ad failed to show with error: Player broke."));
    // The start-up load plus the one that follows the failed show.
    EXPECT_EQ(w.sdk->loadsRequested(), 2);
    EXPECT_EQ(w.coins(), 0);
    EXPECT_FALSE(screen.panelComplete->activeSelf());
    EXPECT_FALSE(screen.panelNotAvailable->activeSelf());
}

TEST_F(Mediation, ARewardThatArrivesAfterTheScreenWasLeftStillPaysAndShowsNoPanel) {
    enum class Net { Mobile, Second };
    for (Net net : {Net::Mobile, Net::Second}) {
        AdWorld w;
        w.makeAdsObject();
        auto screen = fetest::buildSelection(w.world);
        AdOverlay* overlay = nullptr;
        if (net == Net::Mobile) {
            ASSERT_TRUE(loaded(w));
            w.controller->ShowRewardedAd();
            // Read after the show: the controller keeps the shown video until it closes.
            overlay = w.controller->rewardedAd->overlay();
        } else {
            ASSERT_TRUE(w.until([&] { return w.network->isReady(w.manager->rewardedPlacementId); }, 60));
            w.manager->ShowRewardedVideo();
            overlay = w.network->overlay();
        }
        ASSERT_TRUE(w.until([&] { return overlay->watched(); }));
        // The second network grants its reward when a watched video is closed, while the mobile
        // SDK has already posted its own at the end of the video, so just the former needs the
        // press.
        if (net == Net::Second) ASSERT_TRUE(adtest::pressOverlay(w.world, "Close"));
        // The reward is on its way to the next frame; the player leaves the screen first.
        Ref<SceneObject> panel(screen.panelComplete);
        // Takes effect at once, ahead of the frame that delivers the reward. `panel` is a handle
        // that turns false when its object is destroyed, so it can still be tested afterwards.
        w.world.destroyNow(*screen.root);
        EXPECT_EQ(reward_link::screen(), nullptr);
        w.frames(3);
        EXPECT_EQ(w.coins(), 500);
        EXPECT_FALSE(panel);
        EXPECT_EQ(logCapture().errorCount(), 0) << logCapture().lastLines(5).back();
        // The mobile overlay is still open at this point, as its reward did not need a close.
        if (net == Net::Mobile) adtest::pressOverlay(w.world, "Close");
    }
}

TEST_F(Mediation, WatchAdSplitsFourInNineToTheMobileSdkOver9000SeededDraws) {
    // The fixed seed gives the same draws on each run, so the margins below cannot fail by chance
    // from one run to the next.
    AdWorld w(adtest::quickSettings(), 20240611);
    w.makeAdsObject();
    auto screen = fetest::buildSelection(w.world);
    // Ten places for the draws 1 to 9, so a draw is its own index and place 0 stays unused.
    int counts[10] = {};
    int mobile = 0;
    const int draws = 9000;
    // No frame runs inside the loop, so no load finishes and the controller holds no video at any
    // draw.
    for (int i = 0; i < draws; ++i) {
        screen.select->watchAd();
        int rn = screen.select->lastDraw();
        ASSERT_GE(rn, 1);
        ASSERT_LE(rn, 9);
        ++counts[rn];
        // The draws 6, 7, 8 and 9 go to the mobile SDK, four of nine.
        if (rn >= 6) ++mobile;
    }
    const double share = static_cast<double>(mobile) / draws;
    // About 4000 mobile picks are expected; 3% of that share accepts 3880 to 4120.
    EXPECT_NEAR(share, 4.0 / 9.0, 0.03 * 4.0 / 9.0);
    for (int v = 1; v <= 9; ++v) EXPECT_NEAR(counts[v], 1000, 120) << v;
    // With no video held, each mobile pick loads one and falls back; every draw reached the second
    // network.
    EXPECT_EQ(w.sdk->loadsRequested(), mobile);
    EXPECT_EQ(w.network->showsRequested(), draws);
}

TEST_F(Mediation, ALaterControllerTakesInsAndTheScreenReachesIt) {
    AdWorld w;
    w.makeAdsObject();
    // Kept because makeAdsObject overwrites the fixture's pointers with those of the second
    // object.
    MediationController* first = w.controller;
    w.makeAdsObject();
    EXPECT_NE(w.controller, first);
    EXPECT_EQ(MediationController::ins.get(), w.controller);
    // The cast gives the address of the controller's RewardServer part, which is the type of
    // pointer that server() is compared with.
    EXPECT_EQ(reward_link::server(), static_cast<RewardServer*>(w.controller));
    EXPECT_EQ(VideoNetworkManager::ins.get(), w.manager);
}

TEST_F(Mediation, TheInstanceHandlesGoBackToNoneThroughTheSharedResets) {
    // What every test program's main does before each test, so no test meets an earlier one's ads.
    AdWorld w;
    w.makeAdsObject();
    // Both handles must be set first, or finding them empty after the reset would prove nothing.
    ASSERT_TRUE(MediationController::ins);
    ASSERT_TRUE(VideoNetworkManager::ins);
    // The world is still alive here, so it is the reset that empties the handles and not the end
    // of the ads object's world.
    Statics::resetAll();
    EXPECT_FALSE(MediationController::ins);
    EXPECT_FALSE(VideoNetworkManager::ins);
}

}  // namespace
