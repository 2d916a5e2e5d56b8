#pragma once
// The animal selection (build index 1): shows the roster's display models one at a time, keeps the
// shown animal as the player's choice in "AnimalNum", and starts the race through the loading
// screen. It also carries the rewarded-video offer: `watchAd` picks one of the two ad networks, and a
// video watched to the end pays 500 coins through `Cash_Free` and shows the ad-complete panel.
//
// The arrows keep the index inside the roster: the left one is available when there is an animal
// before the shown one, the right one when there is an animal after it.
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "frontend/app_settings.h"
#include "kits/adnet/reward_link.h"

#include <vector>

namespace cr {

class TypeRegistry;

class Settings;

class AnimalSelect : public Behaviour, public RewardScreen {
public:
    static void describe(TypeRegistry& registry);

    /// The live selection screen (the first created while none is live).
    static Ref<AnimalSelect> ins;
    /// Coins one video watched to the end pays.
    static constexpr int kVideoReward = 500;

    /// The roster's display models in roster order; the scene holds them inactive.
    std::vector<Ref<SceneObject>> Animals;
    /// Index of the shown animal.
    int Animal_index = 0;
    /// Button click (an effects sound).
    Ref<AudioSource> Click;
    /// Selection music.
    Ref<AudioSource> Music_Aud;
    /// Previous-animal arrow (has a UI button).
    Ref<SceneObject> LeftButton;
    /// Next-animal arrow (has a UI button).
    Ref<SceneObject> RightButton;
    Ref<SceneObject> PlayButton;
    /// The offer of a rewarded video (opened and closed by the screen's buttons directly).
    Ref<SceneObject> panel_WatchVidAd;
    /// Shown after a rewarded video was watched to the end.
    Ref<SceneObject> panel_AdComplete;
    /// Shown when the second ad network cannot show its video.
    Ref<SceneObject> panel_AdNotAvbl;
    /// The game's settings file ("app.json"), which holds the store page address.
    AssetRef<AppSettings> app;

    /// Registers this screen as `ins` when no live one is registered.
    void onCreate() override;
    /// Resets the choice to the first animal and shows it; applies the stored volumes.
    void onStart() override;
    /// Arrow availability.
    void onFrame() override;

    /// Shows the animal `ind` places further on and makes it the choice.
    void Next_An(int ind);
    /// Stores the choice and goes to the loading screen.
    void Play();
    /// Back to the main menu.
    void Back();
    void RateGames();
    void playTick();
    /// Asks one of the two ad networks, at random, for a rewarded video.
    void watchAd();
    /// Adds one video's reward to the stored coin total.
    void Cash_Free() override;

    // RewardScreen
    void showAdComplete() override;
    void showAdNotAvailable() override;

    /// The last draw of watchAd, 1..9.
    int lastDraw() const { return rn; }
    /// Pays one video into `store` ("allCoins" + 500): what Cash_Free does, also with no live screen.
    static void grantVideoReward(Settings& store);

private:
    int rn = 0;
};

/// Arrow availability for the shown `index` in a roster of `count` animals.
struct ArrowState {
    bool left = false;
    bool right = false;
};
ArrowState arrowStateFor(int index, int count);

}  // namespace cr
