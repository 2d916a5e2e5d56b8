#pragma once
// The persistent advertising controller: it starts the mobile ads SDK, keeps one rewarded video
// loaded, shows it when the selection screen asks, and pays a video watched to the end through the
// live selection screen. With no video held it falls back to the second network at once and starts
// a new load, so the player still gets a video.
//
// Threads: the SDK calls `HandleInitCompleteAction` on its worker thread; that handler only logs and
// hands the first load to the SDK's main-thread executor. Every other handler (load, the video's
// events, its reward) reaches this controller through the executor, on the main thread.
//
// It needs the mobile ads SDK (AdSdk) on its own object, and the second network's manager
// (VideoNetworkManager::ins) for the fallback.
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "kits/adnet/ad_sdk.h"
#include "kits/adnet/ad_settings.h"
#include "kits/adnet/handler_guard.h"
#include "kits/adnet/reward_link.h"
#include "kits/adnet/rewarded_video.h"

#include <memory>
#include <string>

namespace cr {

class TypeRegistry;

class MediationController : public Behaviour, public RewardServer {
public:
    static void describe(TypeRegistry& registry);

    /// The controller most recently created.
    static Ref<MediationController> ins;

    /// The rewarded ad unit id of the mobile ads SDK; taken from `settings` when a file is given.
    std::string RewAdUnitId;
    /// The ad settings file ("ads.json").
    AssetRef<AdSettings> settings;
    /// The video ready to be shown, or none. Destroyed through the SDK before it is replaced.
    std::shared_ptr<RewardedVideo> rewardedAd;

    ~MediationController() override;

    /// Takes `ins` and makes its object survive scene loads.
    void onCreate() override;
    /// Initialises the mobile ads SDK with HandleInitCompleteAction.
    void onStart() override;
    void onDestroy() override;

    /// Called by the SDK on its worker thread.
    void HandleInitCompleteAction(const InitStatus& status);
    /// A default request, with no options.
    AdRequest CreateAdRequest();
    /// Drops the held video and loads a fresh one.
    void RequestAndLoadRewardedAd();
    /// Shows the held video, or loads one and lets the second network show its video meanwhile.
    void ShowRewardedAd() override;

    /// The end of a load (main thread).
    void onRewardedAdLoaded(std::shared_ptr<RewardedVideo> ad, const AdError* error);
    /// A video watched to the end (main thread).
    void onUserEarnedReward(const AdReward& reward);

private:
    void attachEvents(RewardedVideo& ad);
    // Set on the main thread before the SDK starts; the init handler only reads them.
    std::shared_ptr<MainThreadExecutor> executor_;
    Ref<MediationController> self_;
    HandlerGuard guard_;
};

/// The paid event's log line: "{0} (currency: {1}, value: {2}" with the event text, the currency
/// code and the value; the format has no closing parenthesis.
std::string paidEventText(const AdValue& value);

}  // namespace cr
