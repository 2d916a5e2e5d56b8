#pragma once
// The second ad network's video SDK, as a stand-in: initialise with a game id and a test-mode flag,
// load a placement, and show a loaded placement as a full-screen skippable video (AdOverlay). A
// show ends in one of two ways: completed (watched to the end, or skipped) or failed (not
// initialised, nothing loaded, or the player failed). Its behaviour comes from the ad settings file
// (AdSettings::network).
//
// Every listener runs on the main thread, through the shared main-thread executor, at the frame
// after its event. Initialisation and loading take their latency in unscaled game time.
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "kits/adnet/ad_settings.h"
#include "kits/adnet/main_thread_executor.h"

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace cr {

class TypeRegistry;

/// How a started video ended.
enum class ShowCompletion { Completed, Skipped, Unknown };
/// Why a show failed.
enum class ShowError { NotStarted, NothingLoaded, PlayerFailed, BadPlacement };
const char* showErrorName(ShowError e);

class VideoNetwork : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// The settings file ("ads.json"); none gives the defaults of VideoNetworkSettings.
    AssetRef<AdSettings> settings;

    struct InitListener {
        std::function<void()> complete;
        std::function<void(const std::string& message)> failed;
    };
    struct LoadListener {
        std::function<void(const std::string& placementId)> loaded;
        std::function<void(const std::string& placementId, const std::string& message)> failed;
    };
    struct ShowListener {
        std::function<void(const std::string& placementId)> started;
        std::function<void(const std::string& placementId)> clicked;
        std::function<void(const std::string& placementId, ShowCompletion state)> completed;
        std::function<void(const std::string& placementId, ShowError error, const std::string& message)> failed;
    };

    /// Starts the SDK for `gameId`; test mode marks every video as a test video.
    void initialize(const std::string& gameId, bool testMode, InitListener listener);
    bool isInitialized() const { return initialized_; }
    bool testMode() const { return testMode_; }
    /// Fetches a video for `placementId`; it stays ready until it is shown.
    void load(const std::string& placementId, LoadListener listener);
    bool isReady(const std::string& placementId) const;
    /// Shows the ready video of `placementId`.
    void show(const std::string& placementId, ShowListener listener);

    const VideoNetworkSettings& config() const { return settings ? settings->network : defaults_; }
    int loadsRequested() const { return loads_; }
    int showsRequested() const { return shows_; }
    /// The overlay of the video on screen, or nullptr.
    class AdOverlay* overlay() const;

    void onCreate() override;

private:
    MainThreadExecutor& executor();
    void post(std::function<void()> action);

    std::shared_ptr<MainThreadExecutor> executor_;
    VideoNetworkSettings defaults_;
    std::shared_ptr<std::mt19937_64> workerRandom_;
    std::mt19937_64 mainRandom_;
    std::map<std::string, bool> ready_;
    bool initialized_ = false;
    bool testMode_ = false;
    int loads_ = 0;
    int shows_ = 0;
    Ref<class AdOverlay> overlay_;
};

}  // namespace cr
