#include "frontend/register_frontend.h"

#include "engine/audio/audio_source.h"
#include "engine/assets/field_codecs.h"
#include "frontend/animal_select.h"
#include "frontend/app_settings.h"
#include "frontend/loading.h"
#include "frontend/menu_script.h"
#include "frontend/panel_switch.h"
#include "frontend/roster_names.h"
#include "frontend/shown_animal_name.h"
#include "frontend/spinner.h"
#include "frontend/turntable.h"
#include "kits/adnet/register_adnet.h"

namespace cr {

void registerFrontendTypes() {
    registerAdnetTypes();
    registerAudioTypes();
    registerAppSettingsAsset();
    registerRosterNamesAsset();
    auto& r = TypeRegistry::instance();
    r.component<MenuScript>("MenuScript")
        .field("SettingPanel", &MenuScript::SettingPanel)
        .field("click", &MenuScript::click)
        .field("Music_Aud", &MenuScript::Music_Aud)
        .field("Music", &MenuScript::Music)
        .field("Volume", &MenuScript::Volume)
        .field("val_Music", &MenuScript::val_Music)
        .field("val_Volume", &MenuScript::val_Volume)
        .field("app", &MenuScript::app)
        .op("Vol_Change", &MenuScript::Vol_Change)
        .op("vol_Music", &MenuScript::vol_Music)
        .op("PlayGame", &MenuScript::PlayGame)
        .op("RateGames", &MenuScript::RateGames)
        .op("Settings", &MenuScript::Settings)
        .op("Exit", &MenuScript::Exit);
    r.component<Loading>("Loading")
        .field("Music_Aud", &Loading::Music_Aud)
        .privateField("load", &Loading::load)
        .privateField("temp", &Loading::temp);
    r.component<AnimalSelect>("AnimalSelect")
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
    r.component<Turntable>("Turntable")
        .field("degreesPerSecond", &Turntable::degreesPerSecond)
        .field("unscaled", &Turntable::unscaled);
    r.component<Spinner>("Spinner")
        .field("radius", &Spinner::radius)
        .field("degreesPerSecond", &Spinner::degreesPerSecond)
        .field("tailAlpha", &Spinner::tailAlpha);
    r.component<PanelSwitch>("PanelSwitch").op("Open", &PanelSwitch::Open).op("Close", &PanelSwitch::Close);
    r.component<ShownAnimalName>("ShownAnimalName")
        .field("animals", &ShownAnimalName::animals)
        .field("label", &ShownAnimalName::label)
        .field("roster", &ShownAnimalName::roster);
}

}  // namespace cr
