/*
 * Ties the second network to the game's reward flow. `onCreate` settles the ids, `onStart` passes
 * them to the network, and a successful start loads the first video. A show returns through
 * `onShowCompleted` or `onShowFailed`, which settle it and, except after a skip, load the next
 * one. Listeners that call back into the manager hold a reference and test it first, as an answer
 * can come after the manager is gone.
 */
#include "kits/adnet/video_network_manager.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "kits/adnet/reward_link.h"

#include <spdlog/spdlog.h>

namespace cr {

Ref<VideoNetworkManager> VideoNetworkManager::ins;

void VideoNetworkManager::onCreate() {
    ins = Ref<VideoNetworkManager>(this);
    // Settings win over the values set on the component. This has to happen before `onStart`,
    // which passes the ids on.
    if (settings) {
        gameId = settings->network.gameId;
        testMode = settings->network.testMode;
        rewardedPlacementId = settings->network.rewardedPlacementId;
    }
}

void VideoNetworkManager::onStart() {
    Ref<VideoNetworkManager> self(this);
    VideoNetwork::InitListener listener;
    listener.complete = [self] {
        spdlog::info("Video network initialised.");
        if (auto* m = self.get()) m->LoadRewardedVideo();
    };
    // A failed start loads nothing and is not retried here; a later show then ends in
    // `onShowFailed` with NotStarted.
    listener.failed = [](const std::string& message) { spdlog::info("Video network failed to initialise: {}", message); };
    object().require<VideoNetwork>().initialize(gameId, testMode, std::move(listener));
}

void VideoNetworkManager::LoadRewardedVideo() {
    VideoNetwork::LoadListener listener;
    listener.loaded = [](const std::string& id) { spdlog::info("Rewarded placement '{}' loaded.", id); };
    listener.failed = [](const std::string& id, const std::string& message) {
        spdlog::info("Rewarded placement '{}' failed to load: {}", id, message);
    };
    object().require<VideoNetwork>().load(rewardedPlacementId, std::move(listener));
}

void VideoNetworkManager::ShowRewardedVideo() {
    Ref<VideoNetworkManager> self(this);
    VideoNetwork::ShowListener listener;
    listener.completed = [self](const std::string& id, ShowCompletion state) {
        if (auto* m = self.get()) m->onShowCompleted(id, state);
    };
    listener.failed = [self](const std::string& id, ShowError error, const std::string& message) {
        if (auto* m = self.get()) m->onShowFailed(id, error, message);
    };
    object().require<VideoNetwork>().show(rewardedPlacementId, std::move(listener));
}

void VideoNetworkManager::onShowCompleted(const std::string& placementId, ShowCompletion state) {
    if (placementId != rewardedPlacementId) return;
    // A skip has already used up the video, so unless something loads one first, the next show
    // fails with NothingLoaded, and `onShowFailed` then loads again.
    if (state != ShowCompletion::Completed) {
        spdlog::info("Rewarded video was not watched to the end.");
        return;
    }
    spdlog::info("Rewarded video watched to the end.");
    // Paying does not depend on the screen, which is looked up separately for the panel: with no
    // live screen the grant, if set, pays and no panel appears.
    reward_link::pay(world());
    if (RewardScreen* screen = reward_link::screen()) screen->showAdComplete();
    LoadRewardedVideo();
}

void VideoNetworkManager::onShowFailed(const std::string& placementId, ShowError error, const std::string& message) {
    if (placementId != rewardedPlacementId) return;
    spdlog::info("Rewarded video failed to show ({}): {}", showErrorName(error), message);
    if (RewardScreen* screen = reward_link::screen()) screen->showAdNotAvailable();
    // Runs whatever the error was; if a video is still ready, a second load only leaves its flag
    // set.
    LoadRewardedVideo();
}

void VideoNetworkManager::describe(TypeRegistry& registry) {
    // Tests put the live instance back to none before each test; the game never does.
    cr::Statics::add("VideoNetworkManager.ins", [] { VideoNetworkManager::ins = {}; });
    registry.component<VideoNetworkManager>("VideoNetworkManager")
        .field("gameId", &VideoNetworkManager::gameId)
        .field("testMode", &VideoNetworkManager::testMode)
        .field("rewardedPlacementId", &VideoNetworkManager::rewardedPlacementId)
        .field("settings", &VideoNetworkManager::settings)
        .op("ShowRewardedVideo", &VideoNetworkManager::ShowRewardedVideo)
        .op("LoadRewardedVideo", &VideoNetworkManager::LoadRewardedVideo);
}

}  // namespace cr
