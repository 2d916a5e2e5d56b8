/*
 * Runs the screen where the player steps through display models and picks one. Animal_index is the
 * model on show; Next_An() moves it and stores it as AnimalNum, and Play() stores it again before
 * loading the next scene. The arrow buttons are worked out from the index on each frame, so no
 * other method has to update them. Rewarded videos go out through one of two providers, and their
 * coins are added to the allCoins setting by a grant function registered in onCreate().
 */
#include "frontend/animal_select.h"

#include "engine/assets/field_codecs.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "frontend/store_page.h"
#include "kits/adnet/video_network_manager.h"

namespace cr {

Ref<AnimalSelect> AnimalSelect::ins;

// With 4 animals, index 0 gives left off and right on, and index 3 the reverse. With one animal or
// none, index 0 turns both off.
ArrowState arrowStateFor(int index, int count) {
    // The right arrow follows the roster itself, so no index leaves it as it was: back from the
    // last animal it is available again, since the last one exists.
    return {index > 0, index < count - 1};
}

namespace {

/// The display model at `i`; a roster shorter than the index is a scene error, like a missing object.
SceneObject& animalAt(const std::vector<Ref<SceneObject>>& animals, int i) {
    // The sign is tested first, so the cast to an unsigned index below never sees a negative
    // number.
    if (i < 0 || i >= static_cast<int>(animals.size()))
        throw MissingReference("Animals[" + std::to_string(i) + "] of a roster of " + std::to_string(animals.size()));
    return *animals[static_cast<std::size_t>(i)];
}

}  // namespace

// Static and working on the settings alone, so it can be registered as the grant callback without
// tying it to one screen instance. A missing balance counts as 0.
void AnimalSelect::grantVideoReward(Settings& store) {
    store.setInt("allCoins", saturatingAdd(store.getInt("allCoins", 0), kVideoReward));
}

void AnimalSelect::onCreate() {
    // The first instance keeps the role: while ins is set, a later one neither replaces it nor
    // registers itself as the screen.
    if (!ins) {
        ins = Ref<AnimalSelect>(this);
        reward_link::setScreen(*this, *this);
    }
    // Outside the test because it does not depend on the instance; setting the same function again
    // changes nothing.
    reward_link::setGrant(&AnimalSelect::grantVideoReward);
}

void AnimalSelect::onStart() {
    auto& store = world().settings();
    // Time scale belongs to the world, so a value of 0 left by a pause would otherwise carry into
    // this screen.
    world().time().timeScale = 1;
    // Written before the read below, so the screen opens on animal 0 whatever was picked last
    // time.
    store.setInt("AnimalNum", 0);
    Animal_index = store.getInt("AnimalNum", 0);
    // Only switches the first model on; the others have to be inactive in the scene already, or
    // they show together.
    animalAt(Animals, Animal_index).setActive(true);
    // With no stored value both volumes fall back to 0, which is silence.
    Music_Aud->setVolume(store.getFloat("Music_Value", 0));
    Click->setVolume(store.getFloat("Volume_Value", 0));
}

void AnimalSelect::onFrame() {
    ArrowState s = arrowStateFor(Animal_index, static_cast<int>(Animals.size()));
    LeftButton->require<ui::Button>().interactable = s.left;
    RightButton->require<ui::Button>().interactable = s.right;
}

void AnimalSelect::Next_An(int ind) {
    Click->play();
    // Looked up before anything changes: with 4 animals, a step of 1 from index 3 throws here and
    // leaves the current model visible and the index at 3.
    SceneObject& next = animalAt(Animals, Animal_index + ind);
    // Hiding comes before showing, so a step of 0 still ends with the model on.
    animalAt(Animals, Animal_index).setActive(false);
    Animal_index += ind;
    next.setActive(true);
    PlayButton->setActive(true);
    world().settings().setInt("AnimalNum", Animal_index);
}

void AnimalSelect::Play() {
    Click->play();
    // Stored before the load, so the setting matches the model on show when the next scene starts.
    world().settings().setInt("AnimalNum", Animal_index);
    world().scenes().load(2);
}

void AnimalSelect::Back() {
    Click->play();
    world().scenes().load(0);
}

void AnimalSelect::RateGames() {
    Click->play();
    openStorePage(app);
}

void AnimalSelect::playTick() { Click->play(); }

void AnimalSelect::watchAd() {
    // The draw picks the provider: 5 or less goes to VideoNetworkManager, 6 or more to the
    // registered reward server. It is kept in a field, so the registry exposes the last draw.
    rn = world().random().range(1, 10);
    if (rn >= 6) {
        RewardServer* server = reward_link::server();
        // This path needs a registered server; it throws rather than switching to the other
        // provider.
        if (!server) throw MissingReference("no live MediationController to show a rewarded video");
        server->ShowRewardedAd();
    } else {
        VideoNetworkManager::ins->ShowRewardedVideo();
    }
}

// Pays through the same function as the video grant, so both add kVideoReward to the same balance.
void AnimalSelect::Cash_Free() { grantVideoReward(world().settings()); }

void AnimalSelect::showAdComplete() { panel_AdComplete->setActive(true); }

void AnimalSelect::showAdNotAvailable() { panel_AdNotAvbl->setActive(true); }

void AnimalSelect::describe(TypeRegistry& registry) {
    // Tests put the live instance back to none before each test; the game never does.
    cr::Statics::add("AnimalSelect.ins", [] { AnimalSelect::ins = {}; });
    registry.component<AnimalSelect>("AnimalSelect")
        .field("Animals", &AnimalSelect::Animals)
        .field("Animal_index", &AnimalSelect::Animal_index)
        .field("Click", &AnimalSelect::Click)
        .field("Music_Aud", &AnimalSelect::Music_Aud)
        .field("LeftButton", &AnimalSelect::LeftButton)
        .field("RightButton", &AnimalSelect::RightButton)
        .field("PlayButton", &AnimalSelect::PlayButton)
        .field("panel_WatchVidAd", &AnimalSelect::panel_WatchVidAd)
        .field("panel_AdComplete", &AnimalSelect::panel_AdComplete)
        .field("panel_AdNotAvbl", &AnimalSelect::panel_AdNotAvbl)
        .field("app", &AnimalSelect::app)
        .privateField("rn", &AnimalSelect::rn)
        .op("Next_An", &AnimalSelect::Next_An)
        .op("Play", &AnimalSelect::Play)
        .op("Back", &AnimalSelect::Back)
        .op("RateGames", &AnimalSelect::RateGames)
        .op("playTick", &AnimalSelect::playTick)
        .op("watchAd", &AnimalSelect::watchAd)
        .op("Cash_Free", &AnimalSelect::Cash_Free);
}

}  // namespace cr
