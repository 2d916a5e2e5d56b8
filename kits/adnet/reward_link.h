#pragma once
// Where rewarded videos come from and where they pay out. The screen that offers the videos and the
// controller that serves them live in different game folders, and the second network's manager in
// this kit; each registers itself here, so none of them needs another's code.
//
// Main thread only: the ad SDKs deliver every handler through their main-thread executor.
#include "engine/core/component.h"

#include <functional>

namespace cr {

class Settings;
class World;

/// The screen that offers rewarded videos (the animal selection).
class RewardScreen {
public:
    virtual ~RewardScreen() = default;
    /// Pays one video watched to the end into the settings store.
    virtual void Cash_Free() = 0;
    /// Shows the panel that thanks the player for a video watched to the end.
    virtual void showAdComplete() = 0;
    /// Shows the panel that says no video could be shown.
    virtual void showAdNotAvailable() = 0;
};

/// The controller that serves rewarded videos from the mobile ads SDK.
class RewardServer {
public:
    virtual ~RewardServer() = default;
    /// Shows its video, or falls back to the second network.
    virtual void ShowRewardedAd() = 0;
};

namespace reward_link {

/// `screen` must also be `behaviour`; it counts as live while that behaviour does.
void setScreen(Behaviour& behaviour, RewardScreen& screen);
/// The live screen, or nullptr once it has been destroyed (its scene unloaded).
RewardScreen* screen();
void setServer(Behaviour& behaviour, RewardServer& server);
RewardServer* server();
/// The payout used when no screen is live: the grant only touches the settings store, so a video
/// that ends after the player left the screen still pays.
void setGrant(std::function<void(Settings&)> grant);
/// Pays one video: through the live screen, or through the grant when there is none.
void pay(World& world);

}  // namespace reward_link

}  // namespace cr
