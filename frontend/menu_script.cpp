/*
 * Connects the menu's sliders and buttons to the stored volumes, the sounds and the scene changes.
 * onStart takes each volume from the settings, applies it to its sound and then sets the slider; a
 * later slider move goes the other way, through Vol_Change or vol_Music into the settings and the
 * sound. The button handlers play the click before they act.
 */
#include "frontend/menu_script.h"

#include "engine/assets/field_codecs.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "frontend/store_page.h"

namespace cr {

void MenuScript::onStart() {
    auto& store = world().settings();
    // Brings game time back to normal speed, whatever scale was set before the menu opened.
    world().time().timeScale = 1;
    // Read before the slider is set, because setting it can raise the event that writes this same
    // key.
    val_Volume = store.getFloat("Volume_Value", 1);
    click->setVolume(val_Volume);
    // Our slider raises its value-changed event when the value changes, so on the very first start
    // this also stores the defaults, and the other screens find them instead of 0.
    Volume->setValue(val_Volume);
    val_Music = store.getFloat("Music_Value", 0.4f);
    Music_Aud->setVolume(val_Music);
    Music->setValue(val_Music);
}

void MenuScript::Vol_Change() {
    auto& store = world().settings();
    store.setFloat("Volume_Value", Volume->value());
    // Reading the value back keeps val_Volume equal to what the settings hold. The default of 1
    // matches the one in onStart.
    val_Volume = store.getFloat("Volume_Value", 1);
    click->setVolume(val_Volume);
}

void MenuScript::vol_Music() {
    auto& store = world().settings();
    store.setFloat("Music_Value", Music->value());
    // Same round trip as for the effects volume, with the music default of 0.4 from onStart.
    val_Music = store.getFloat("Music_Value", 0.4f);
    Music_Aud->setVolume(val_Music);
}

void MenuScript::PlayGame() {
    click->play();
    world().scenes().load(1);
}

void MenuScript::RateGames() {
    click->play();
    // With no address set this only logs a warning, so the button then gives just its click.
    openStorePage(app);
}

void MenuScript::Settings(bool yes) {
    click->play();
    SettingPanel->setActive(yes);
}

void MenuScript::Exit() {
    click->play();
    world().quit();
}

void MenuScript::describe(TypeRegistry& registry) {
    registry.component<MenuScript>("MenuScript")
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
}

}  // namespace cr
