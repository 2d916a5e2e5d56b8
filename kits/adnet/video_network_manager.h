#pragma once
// The game's manager of the second ad network: it starts the network with the game's ids, keeps
// the rewarded placement loaded, shows it on request and settles each show:
//
//   completed, watched to the end   pay the reward, show the ad-complete panel, load again
//   completed, skipped (or unknown) nothing: no reward, no reload
//   failed                          show the ad-not-available panel, load again
//
// The reward and the panels go through reward_link (the live selection screen). The ids come from
// the settings file when one is given. It lives on the persistent ads object; `ins` is the one most
// recently created.
#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "kits/adnet/ad_settings.h"
#include "kits/adnet/video_network.h"

#include <string>

namespace cr {

class TypeRegistry;

class VideoNetworkManager : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    static Ref<VideoNetworkManager> ins;

    std::string gameId;
    bool testMode = true;
    std::string rewardedPlacementId;
    /// The settings file ("ads.json"); when given, its ids and test-mode flag are used.
    AssetRef<AdSettings> settings;

    void onCreate() override;
    /// Initialises the network; once it is up, loads the rewarded placement.
    void onStart() override;

    /// Shows the rewarded placement; the outcome is settled as above.
    void ShowRewardedVideo();
    /// Loads the rewarded placement.
    void LoadRewardedVideo();

    /// The show's outcomes (main thread; the network's listeners call them).
    void onShowCompleted(const std::string& placementId, ShowCompletion state);
    void onShowFailed(const std::string& placementId, ShowError error, const std::string& message);
};

}  // namespace cr
