#include "frontend/menu_script.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "frontend/store_page.h"

namespace cr {

void MenuScript::onStart() {
    auto& store = world().settings();
    world().time().timeScale = 1;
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
    val_Volume = store.getFloat("Volume_Value", 1);
    click->setVolume(val_Volume);
}

void MenuScript::vol_Music() {
    auto& store = world().settings();
    store.setFloat("Music_Value", Music->value());
    val_Music = store.getFloat("Music_Value", 0.4f);
    Music_Aud->setVolume(val_Music);
}

void MenuScript::PlayGame() {
    click->play();
    world().scenes().load(1);
}

void MenuScript::RateGames() {
    click->play();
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

}  // namespace cr
