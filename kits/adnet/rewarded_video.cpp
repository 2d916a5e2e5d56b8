/*
 * Plays one loaded video on an overlay and turns the overlay's callbacks into the game's handlers.
 * `show` either refuses or opens the overlay; from then on events go through `deliver`, which
 * queues the handler on the SDK's executor instead of calling it in place. The price alone takes a
 * longer way, through a worker job and back.
 */
#include "kits/adnet/rewarded_video.h"

#include "engine/core/world.h"
#include "kits/adnet/ad_overlay.h"
#include "kits/adnet/ad_sdk.h"

#include <spdlog/spdlog.h>

namespace cr {

RewardedVideo::RewardedVideo(AdSdk& sdk, std::string unitId) : sdk_(sdk), unitId_(std::move(unitId)) {}

AdOverlay* RewardedVideo::overlay() const { return overlay_.get(); }

// The queued action owns the video until it has run, so this needs a video held by a shared_ptr.
// `destroyed_` is tested when the action runs, not when it is posted, because `destroy` can come
// in between.
void RewardedVideo::deliver(std::function<void(RewardedVideo&)> call) {
    AdSdk* sdk = sdk_.get();
    if (!sdk) return;
    sdk->executor().post([self = shared_from_this(), call = std::move(call)] {
        if (!self->destroyed_) call(*self);
    });
}

void RewardedVideo::failToShow(const std::string& message, int code) {
    AdError error{code, message};
    deliver([error](RewardedVideo& v) { if (v.onFailedToShow) v.onFailedToShow(error); });
}

void RewardedVideo::show(std::function<void(const AdReward&)> onReward) {
    AdSdk* sdk = sdk_.get();
    if (!sdk || destroyed_) {
        spdlog::warn("a rewarded video was shown after it was destroyed");
        return;
    }
    if (shown_) {
        failToShow("The ad has already been shown.", 1);
        return;
    }
    const MobileAdSettings& cfg = sdk->config();
    // The draw comes before `shown_` is set, so a video that fails here can be tried again. With a
    // rate of 0.25, a draw of 0.1 fails and 0.6 plays.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(sdk->mainRandom_) < cfg.showFailureRate) {
        failToShow(cfg.showFailureMessage, 2);
        return;
    }
    shown_ = true;
    ++sdk->shows_;
    onReward_ = std::move(onReward);

    AdOverlay::Options options;
    options.title = "Rewarded video";
    options.length = cfg.videoLength;
    AdOverlay& o = AdOverlay::open(sdk->world(), options);
    overlay_ = Ref<AdOverlay>(o);

    std::weak_ptr<RewardedVideo> weak = weak_from_this();
    std::shared_ptr<MainThreadExecutor> execHandle = sdk->executorHandle();
    const AdValue value{cfg.paidCurrency, cfg.paidValue};
    // The overlay holds the video while it is on screen, as the network holds an ad it shows.
    auto self = shared_from_this();
    o.onShown = [self, weak, execHandle, value, world = &sdk->world()] {
        self->deliver([](RewardedVideo& v) { if (v.onOpened) v.onOpened(); });
        self->deliver([](RewardedVideo& v) { if (v.onImpressionRecorded) v.onImpressionRecorded(); });
        // The impression is priced away from the game thread, as the real network does.
        MainThreadExecutor* exec = execHandle.get();
        // The job carries a weak pointer that is locked only back on the main thread, so the
        // worker never owns the video or reads `destroyed_`.
        exec->runOnWorker(world->time().unscaledTime, [exec, weak, value] {
            exec->post([weak, value] {
                auto v = weak.lock();
                if (v && !v->destroyed_ && v->onPaid) v->onPaid(value);
            });
        });
    };
    o.onClickThrough = [self] { self->deliver([](RewardedVideo& v) { if (v.onClicked) v.onClicked(); }); };
    o.onWatched = [self] {
        self->deliver([](RewardedVideo& v) { if (v.onReward_) v.onReward_(AdReward{"reward", 1}); });
    };
    // The watched flag is ignored here, since the reward comes from `onWatched` alone.
    o.onClosed = [self](bool) { self->deliver([](RewardedVideo& v) { if (v.onClosed) v.onClosed(); }); };
}

void RewardedVideo::destroy() {
    destroyed_ = true;
    onOpened = onClosed = onImpressionRecorded = onClicked = nullptr;
    onFailedToShow = nullptr;
    onPaid = nullptr;
    onReward_ = nullptr;
}

}  // namespace cr
