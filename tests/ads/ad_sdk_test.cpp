// The mobile ads SDK stand-in: initialisation on its worker thread, loads with their fill rate and
// latency, and a shown video's events, each delivered on the main thread.
#include "ad_fixture.h"
#include "kits/adnet/ad_overlay.h"
#include "kits/adnet/rewarded_video.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <thread>

using namespace cr;
using adtest::AdWorld;

namespace {

/// A world with only the SDK on an object.
struct SdkWorld : AdWorld {
    // The object is inactive while the SDK gets its settings, as in makeAdsObject. The controller
    // and the second network are left out, so the loads and shows counted are the ones a test asks
    // for itself.
    explicit SdkWorld(const AdSettings& s = adtest::quickSettings()) : AdWorld(s) {
        SceneObject& o = world.createObject("Sdk");
        o.setActive(false);
        sdk = &o.addComponent<AdSdk>();
        sdk->settings.asset = adSettings;
        o.setActive(true);
    }
    // A load arrives frames later, so this steps the world until the video is there. A failed load
    // leaves `got` null, and the result is then null after until's 400 frames.
    std::shared_ptr<RewardedVideo> loadOne() {
        std::shared_ptr<RewardedVideo> got;
        sdk->loadRewarded("unit", AdRequest{}, [&](std::shared_ptr<RewardedVideo> v, const AdError*) { got = v; });
        until([&] { return got != nullptr; });
        return got;
    }
};

TEST(AdSdk, InitialisationCallsItsHandlerOnTheWorkerThreadAfterItsLatency) {
    SdkWorld w;  // initLatency 0.2 s: released at frame 2, done by frame 3
    std::atomic<bool> called{false};
    std::atomic<bool> onWorker{false};
    std::thread::id handlerThread;
    w.sdk->initialize([&](const InitStatus& status) {
        // A plain variable, so it is written before the atomic `called` is set and read after
        // `called` has been seen; that order is what makes the read from the other thread well
        // defined.
        handlerThread = std::this_thread::get_id();
        onWorker = w.sdk->executor().onWorkerThread() && !status.adapters.empty();
        called = true;
    });
    // Frame 1 is at 0.1 s, short of the 0.2 s latency.
    w.frames(1);
    EXPECT_FALSE(called);
    w.frames(2);
    EXPECT_TRUE(called);
    EXPECT_TRUE(onWorker);
    EXPECT_NE(handlerThread, std::this_thread::get_id());
}

TEST(AdSdk, LoadsArriveOnTheMainThreadAfterTheirLatencyFilledOrNot) {
    struct Case { float fill; const char* message; bool filled; };
    const Case cases[] = {{1.0f, "", true}, {0.0f, "Nothing to show today.", false}};
    for (const Case& c : cases) {
        AdSettings s = adtest::quickSettings();
        s.mobile.fillRate = c.fill;
        s.mobile.loadFailureMessage = c.message;
        SdkWorld w(s);
        // Counted rather than flagged, so a second delivery within the ten frames would fail too.
        int calls = 0;
        uint64_t frame = 0;
        std::thread::id thread;
        std::shared_ptr<RewardedVideo> video;
        std::string error;
        w.sdk->loadRewarded("unit-7", AdRequest{}, [&](std::shared_ptr<RewardedVideo> v, const AdError* e) {
            ++calls;
            frame = w.world.time().frameCount;
            thread = std::this_thread::get_id();
            video = v;
            if (e) error = e->message;
        });
        w.frames(10);
        // Asked before frame 1 at time 0 with a latency of 0.3 s: released at frame 3, delivered at 4.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(frame, 4u);
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_EQ(video != nullptr, c.filled);
        EXPECT_EQ(error, c.message);
        if (video) EXPECT_EQ(video->unitId(), "unit-7");
    }
}

TEST(AdSdk, FillRateHoldsOverManyLoadsAndAnEmptyUnitIdIsAnError) {
    AdSettings s = adtest::quickSettings();
    s.mobile.fillRate = 0.3f;
    SdkWorld w(s);
    int filled = 0, failed = 0;
    // All the requests are made before a frame runs, so they share one due time of 0.3 s and the
    // six frames below are enough for every answer.
    for (int i = 0; i < 3000; ++i)
        w.sdk->loadRewarded("unit", AdRequest{}, [&](std::shared_ptr<RewardedVideo> v, const AdError*) { (v ? filled : failed)++; });
    std::string emptyIdError;
    w.sdk->loadRewarded("", AdRequest{}, [&](std::shared_ptr<RewardedVideo>, const AdError* e) { emptyIdError = e ? e->message : "none"; });
    w.frames(6);
    EXPECT_EQ(filled + failed, 3000);
    // 900 fills are expected and the margin accepts 810 to 990, about 3.6 standard deviations for
    // 3000 draws at 0.3.
    EXPECT_NEAR(filled / 3000.0, 0.3, 0.03);
    EXPECT_EQ(emptyIdError, "Invalid ad unit id.");
    // The refused empty id counts as a request as well: 3000 + 1.
    EXPECT_EQ(w.sdk->loadsRequested(), 3001);
}

TEST(AdSdk, AWatchedVideoOpensRecordsPaysRewardsAndClosesInOrderOnTheMainThread) {
    SdkWorld w;
    auto video = w.loadOne();
    ASSERT_TRUE(video);
    std::vector<std::string> events;
    bool allOnMain = true;
    // Each event is stored with the frame it arrived on, so one list proves both the order and the
    // timing.
    auto note = [&](std::string e) { events.push_back(std::to_string(w.world.time().frameCount) + " " + e); };
    const auto mainId = std::this_thread::get_id();
    auto onMain = [&] { if (std::this_thread::get_id() != mainId) allOnMain = false; };
    video->onOpened = [&] { onMain(); note("opened"); };
    video->onImpressionRecorded = [&] { onMain(); note("impression"); };
    video->onPaid = [&](const AdValue& v) { onMain(); note("paid " + v.currencyCode + " " + std::to_string(v.value)); };
    video->onClicked = [&] { onMain(); note("clicked"); };
    video->onClosed = [&] { onMain(); note("closed"); };
    // Noted as well, so an unexpected failure would show up in the event list checked at the end.
    video->onFailedToShow = [&](const AdError& e) { note("failed " + e.message); };
    int rewards = 0;
    const uint64_t shownAt = w.world.time().frameCount;
    video->show([&](const AdReward& r) { onMain(); ++rewards; note("reward"); });
    // The overlay exists as soon as show() returns, although the video's events come frames later.
    ASSERT_NE(video->overlay(), nullptr);
    AdOverlay* overlay = video->overlay();
    EXPECT_FALSE(video->canShow());

    w.frames(3);
    // Pressed between frames n+3 and n+4, so the click event is delivered at n+4, as checked
    // below.
    EXPECT_TRUE(adtest::pressOverlay(w.world, "Video"));
    // The video is 2 s long at 0.1 s a frame.
    ASSERT_TRUE(w.until([&] { return overlay->watched(); }));
    EXPECT_EQ(rewards, 0) << "the reward comes at the frame after the end";
    w.frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(adtest::pressOverlay(w.world, "Close"));
    w.frames(2);
    EXPECT_EQ(w.world.findByPath("AdOverlay"), nullptr);
    EXPECT_TRUE(allOnMain);

    // Shown in a frame step of frame N: on screen at N+1, opened and impression at N+2, priced on the
    // worker at N+2 and paid at N+3.
    const uint64_t n = shownAt;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], std::to_string(n + 2) + " opened");
    EXPECT_EQ(events[1], std::to_string(n + 2) + " impression");
    EXPECT_EQ(events[2], std::to_string(n + 3) + " paid USD 12000");
    EXPECT_EQ(events[3], std::to_string(n + 4) + " clicked");
    // The last two are matched by name without a frame number, since their frames depend on how
    // many the wait for the end of the video took.
    EXPECT_NE(events[4].find(" reward"), std::string::npos);
    EXPECT_NE(events[5].find(" closed"), std::string::npos);
}

TEST(AdSdk, AVideoClosedEarlyGrantsNothing) {
    SdkWorld w;
    auto video = w.loadOne();
    int rewards = 0, closed = 0;
    video->onClosed = [&] { ++closed; };
    video->show([&](const AdReward&) { ++rewards; });
    // Five frames are 0.5 s of a 2 s video, so the end is not reached.
    w.frames(5);
    ASSERT_TRUE(adtest::pressOverlay(w.world, "Close"));
    // Four more seconds, longer than the whole video, so a reward granted late would still be
    // caught.
    w.frames(40);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 0);
}

TEST(AdSdk, ShowingTwiceOrWithTheFailureRateFailsToShowWithItsMessage) {
    AdSettings s = adtest::quickSettings();
    {
        SdkWorld w(s);
        auto video = w.loadOne();
        std::vector<std::string> failures;
        video->onFailedToShow = [&](const AdError& e) { failures.push_back(e.message); };
        video->show([](const AdReward&) {});
        // The second call is refused through the failure handler, and showsStarted stays at 1
        // because a refused show is not counted.
        video->show([](const AdReward&) {});
        w.frames(2);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], "The ad has already been shown.");
        EXPECT_EQ(w.sdk->showsStarted(), 1);
    }
    s.mobile.showFailureRate = 1;
    s.mobile.showFailureMessage = "Player broke.";
    {
        SdkWorld w(s);
        auto video = w.loadOne();
        std::vector<std::string> failures;
        video->onFailedToShow = [&](const AdError& e) { failures.push_back(e.message); };
        // With a failure rate of 1 this first show already fails, and it must leave no overlay
        // behind.
        video->show([](const AdReward&) {});
        w.frames(2);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], "Player broke.");
        EXPECT_EQ(w.world.findByPath("AdOverlay"), nullptr);
    }
}

TEST(AdSdk, ADestroyedVideoDeliversNothingEvenWhatWasAlreadyPosted) {
    SdkWorld w;
    auto video = w.loadOne();
    int events = 0;
    // One counter serves all three events, as the test needs to know just that none of them
    // arrives.
    video->onOpened = video->onImpressionRecorded = video->onClosed = [&] { ++events; };
    int rewards = 0;
    video->show([&](const AdReward&) { ++rewards; });
    w.frames(1);  // on screen: opened and impression are posted
    // Destroyed between the posting and the frame that would deliver, so the delivery itself has
    // to notice that the video is gone.
    video->destroy();
    // Holds for either outcome: the overlay goes away with the video, or it plays on to its end
    // without a listener.
    w.until([&] { return video->overlay() == nullptr || video->overlay()->watched(); });
    // The result is ignored because the overlay may already be gone.
    adtest::pressOverlay(w.world, "Close");
    w.frames(5);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(rewards, 0);
}

TEST(AdOverlay, CountdownTextRoundsUpAndEndsWithTheReward) {
    struct Case { float remaining; bool rewarded; const char* text; };
    // Part seconds round up, so 14.2 reads 15 and 0.05 reads 1. At 0 the text depends on the
    // reward flag, and 3e38, far too large for an int, stops at the largest int, 2147483647.
    const Case cases[] = {{15, false, "Reward in 15"}, {14.2f, false, "Reward in 15"}, {0.05f, false, "Reward in 1"},
                          {0, false, "Reward in 0"}, {0, true, "Reward earned"},
                          {3e38f, false, "Reward in 2147483647"}};
    for (const Case& c : cases) EXPECT_EQ(overlayCountdownText(c.remaining, c.rewarded), c.text);
}

TEST(AdOverlay, CoversEveryCanvasAndCountsDownItsLengthInUnscaledTime) {
    SdkWorld w;
    w.world.time().timeScale = 0;  // a paused game does not stall the video
    AdOverlay::Options o;
    o.length = 1.0f;
    // Opened without a video, so the overlay's countdown is tested apart from the SDK's events.
    AdOverlay& overlay = AdOverlay::open(w.world, o);
    bool watched = false;
    overlay.onWatched = [&] { watched = true; };
    w.frames(1);
    EXPECT_TRUE(overlay.shown());
    EXPECT_EQ(w.world.findByPath("AdOverlay/Countdown")->require<ui::Text>().text, "Reward in 1");
    // 1.2 s of frames against a length of 1 s, which leaves two frames to spare.
    w.frames(12);
    EXPECT_TRUE(watched);
    EXPECT_EQ(w.world.findByPath("AdOverlay/Countdown")->require<ui::Text>().text, "Reward earned");
    // A press anywhere lands on the overlay, not on what is below it.
    auto hit = w.ui.hitTest(w.world, {5, 700});
    ASSERT_NE(hit.graphic, nullptr);
    // The hit may be a child graphic, so the root of its hierarchy is what gets compared.
    EXPECT_EQ(hit.graphic->object().transform().root().object().name(), "AdOverlay");
}

}  // namespace
