#pragma once
// The mobile ads SDK, as a stand-in that behaves like the real thing from the game's side: it
// initialises on its worker thread and calls the completion handler there; it loads rewarded videos
// for a unit id after a latency, with a fill rate and a failure message; and it shows a loaded video
// as a full-screen overlay (AdOverlay) that reports its events. Its behaviour comes from the ad
// settings file (AdSettings::mobile).
//
// Threads: only `initialize`'s handler runs on the worker thread. Load results, the video's events
// and its reward reach their handlers through the main-thread executor, at the frame after they
// happen, so those handlers may touch scene objects and the settings store.
//
// It is a component on the game's persistent ads object; the SDKs of one world share one executor.
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "kits/adnet/ad_settings.h"
#include "kits/adnet/ad_types.h"
#include "kits/adnet/main_thread_executor.h"

#include <functional>
#include <memory>
#include <random>
#include <string>

namespace cr {

class TypeRegistry;

class RewardedVideo;

class AdSdk : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// The settings file ("ads.json"); none gives the defaults of MobileAdSettings.
    AssetRef<AdSettings> settings;

    using InitHandler = std::function<void(const InitStatus&)>;
    using LoadHandler = std::function<void(std::shared_ptr<RewardedVideo> video, const AdError* error)>;

    /// Starts the SDK. `onComplete` runs on the SDK's worker thread once initialisation is done,
    /// `initLatency` seconds from now; it must not touch the game, only hand work to `executor()`.
    void initialize(InitHandler onComplete);
    /// Runs an action on the main thread at the next frame (any thread once the SDK was created).
    void runOnMainThread(std::function<void()> action);
    MainThreadExecutor& executor();
    /// The executor, for closures that may outlive this component (main thread).
    std::shared_ptr<MainThreadExecutor> executorHandle() { executor(); return executor_; }

    /// Loads a rewarded video for `unitId`. `done` runs on the main thread with the video, or with
    /// none and an error (no fill, a bad unit id), `loadLatency` seconds from now.
    void loadRewarded(const std::string& unitId, const AdRequest& request, LoadHandler done);

    const MobileAdSettings& config() const { return settings ? settings->mobile : defaults_; }
    /// Loads asked for, videos shown (tests and the inspector).
    int loadsRequested() const { return loads_; }
    int showsStarted() const { return shows_; }

    void onCreate() override;
    void onDestroy() override;

private:
    friend class RewardedVideo;
    std::shared_ptr<MainThreadExecutor> executor_;
    MobileAdSettings defaults_;
    std::shared_ptr<std::mt19937_64> workerRandom_;  // used only by worker jobs, which run one at a time
    std::mt19937_64 mainRandom_;    // touched only on the main thread
    int loads_ = 0;
    int shows_ = 0;
    bool initStarted_ = false;
};

}  // namespace cr
