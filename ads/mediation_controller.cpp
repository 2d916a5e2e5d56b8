/*
 * Runs a load, show and reload cycle around one rewarded video. Start-up initialises the SDK,
 * whose completion posts the first load to the main thread; a finished load stores the video and
 * attaches its handlers, and closing it or failing to show it requests the next. The load, event
 * and reward callbacks hold a Ref and test it before use, so one that arrives after the controller
 * has gone does nothing to it. A failed load is only logged; a later show request starts another.
 */
#include "ads/mediation_controller.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "kits/adnet/video_network_manager.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

namespace cr {

Ref<MediationController> MediationController::ins;

std::string paidEventText(const AdValue& value) {
    return fmt::format("{0} (currency: {1}, value: {2}", "Rewarded ad received a paid event.", value.currencyCode, value.value);
}

MediationController::~MediationController() {
    // A handler running on the SDK's thread finishes before this controller goes.
    guard_.revoke();
}

void MediationController::onCreate() {
    ins = Ref<MediationController>(this);
    reward_link::setServer(*this, *this);
    world().keepAcrossLoads(object());
    if (settings) RewAdUnitId = settings->mobile.rewardedUnitId;
}

void MediationController::onStart() {
    AdSdk& sdk = object().require<AdSdk>();
    // executor_ and self_ must be filled before initialize() is called, because its handler reads
    // both from another thread without a lock.
    executor_ = sdk.executorHandle();
    self_ = Ref<MediationController>(this);
    sdk.initialize(guard_.wrap([this](const InitStatus& status) { HandleInitCompleteAction(status); }));
}

void MediationController::onDestroy() { guard_.revoke(); }

void MediationController::HandleInitCompleteAction(const InitStatus& status) {
    // On the SDK's thread: log and hand the rest to the main thread; nothing of the game here.
    spdlog::info("Initialization complete.");
    // The task carries a copy of self_ instead of `this`: the controller may be gone by the time
    // the main thread runs it.
    executor_->post([self = self_] {
        spdlog::info("Initialization complete.");
        if (auto* c = self.get()) c->RequestAndLoadRewardedAd();
    });
}

AdRequest MediationController::CreateAdRequest() { return AdRequest{}; }

void MediationController::RequestAndLoadRewardedAd() {
    // From here until a load succeeds no video is held, so a show request in between goes to the
    // second network.
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    Ref<MediationController> self(this);
    object().require<AdSdk>().loadRewarded(RewAdUnitId, CreateAdRequest(),
                                           [self](std::shared_ptr<RewardedVideo> ad, const AdError* error) {
        if (auto* c = self.get()) c->onRewardedAdLoaded(std::move(ad), error);
    });
}

void MediationController::onRewardedAdLoaded(std::shared_ptr<RewardedVideo> ad, const AdError* error) {
    // Both early returns leave rewardedAd as it is and start no retry.
    if (error) {
        spdlog::info("Rewarded ad failed to load with error: {}", error->message);
        return;
    }
    if (!ad) {
        spdlog::info("Rewarded ad failed to load.");
        return;
    }
    spdlog::info("Rewarded ad loaded.");
    rewardedAd = std::move(ad);
    attachEvents(*rewardedAd);
}

void MediationController::attachEvents(RewardedVideo& ad) {
    Ref<MediationController> self(this);
    ad.onOpened = [] { spdlog::info("Rewarded ad opening."); };
    // The video just shown is still held at this point; the request made here destroys it and
    // loads its successor.
    ad.onClosed = [self] {
        spdlog::info("Rewarded ad closed.");
        if (auto* c = self.get()) c->RequestAndLoadRewardedAd();
    };
    ad.onImpressionRecorded = [] { spdlog::info("Rewarded ad recorded an impression."); };
    ad.onClicked = [] { spdlog::info("Rewarded ad recorded a click."); };
    ad.onFailedToShow = [self](const AdError& error) {
        spdlog::info("Rewarded ad failed to show with error: {}", error.message);
        if (auto* c = self.get()) c->RequestAndLoadRewardedAd();
    };
    ad.onPaid = [](const AdValue& value) { spdlog::info("{}", paidEventText(value)); };
}

void MediationController::ShowRewardedAd() {
    // Showing does not empty rewardedAd; the closed or failed-to-show event does that through a
    // new request.
    if (rewardedAd) {
        Ref<MediationController> self(this);
        rewardedAd->show([self](const AdReward& reward) {
            if (auto* c = self.get()) c->onUserEarnedReward(reward);
        });
        return;
    }
    // The load started here serves a later request; this one is answered by the second network.
    RequestAndLoadRewardedAd();
    VideoNetworkManager::ins->ShowRewardedVideo();
}

// The reward's own content is ignored, so what the ad unit offers has no effect here. Payment is
// attempted whether or not a screen is present; only the completion notice needs one.
void MediationController::onUserEarnedReward(const AdReward&) {
    reward_link::pay(world());
    if (RewardScreen* screen = reward_link::screen()) screen->showAdComplete();
}

void MediationController::describe(TypeRegistry& registry) {
    // Tests put the live instance back to none before each test; the game never does.
    cr::Statics::add("MediationController.ins", [] { MediationController::ins = {}; });
    registry.component<MediationController>("MediationController")
        .field("RewAdUnitId", &MediationController::RewAdUnitId)
        .field("settings", &MediationController::settings)
        .op("RequestAndLoadRewardedAd", &MediationController::RequestAndLoadRewardedAd)
        .op("ShowRewardedAd", &MediationController::ShowRewardedAd);
}

}  // namespace cr
