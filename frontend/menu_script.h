#pragma once
// The main menu (build index 0): applies the two stored volumes, runs the settings panel whose music
// and effects sliders store their values the moment they move, and has the play, rate and quit
// buttons. It owns "Volume_Value" and "Music_Value"; the other screens only read them.
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "frontend/app_settings.h"

namespace cr {

class TypeRegistry;

class MenuScript : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// The settings panel with the two sliders.
    Ref<SceneObject> SettingPanel;
    /// Button click (an effects sound).
    Ref<AudioSource> click;
    /// Menu music.
    Ref<AudioSource> Music_Aud;
    /// Music volume, 0..1.
    Ref<ui::Slider> Music;
    /// Effects volume, 0..1.
    Ref<ui::Slider> Volume;
    /// Current music volume, 0..1.
    float val_Music = 0;
    /// Current effects volume, 0..1.
    float val_Volume = 0;
    /// The game's settings file ("app.json"), which holds the store page address.
    AssetRef<AppSettings> app;

    /// Applies the stored volumes (1 for effects and 0.4 for music when none is stored).
    void onStart() override;

    /// The effects slider moved: store its value and apply it.
    void Vol_Change();
    /// The music slider moved: store its value and apply it.
    void vol_Music();
    /// Goes to the animal selection.
    void PlayGame();
    /// Opens the game's store page.
    void RateGames();
    /// Opens (true) or closes (false) the settings panel.
    void Settings(bool yes);
    /// Quits the game.
    void Exit();
};

}  // namespace cr
