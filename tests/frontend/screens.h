#pragma once
// The menu and selection screens built in code, with every reference their behaviours need, for
// tests that drive them without scene files.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "frontend/animal_select.h"
#include "frontend/menu_script.h"

#include <vector>

namespace fetest {

struct SelectionScreen {
    cr::SceneObject* root = nullptr;
    cr::AnimalSelect* select = nullptr;
    std::vector<cr::SceneObject*> animals;
    cr::ui::Button* left = nullptr;
    cr::ui::Button* right = nullptr;
    cr::SceneObject* play = nullptr;
    cr::SceneObject* panelWatch = nullptr;
    cr::SceneObject* panelComplete = nullptr;
    cr::SceneObject* panelNotAvailable = nullptr;
    cr::AudioSource* click = nullptr;
    cr::AudioSource* music = nullptr;
    /// Index of the one active display model, -1 when none or several are active.
    int shown() const;
};
/// A selection screen with `animals` display models (held inactive, as the scene holds them).
SelectionScreen buildSelection(cr::World& world, int animals = 8);

struct MenuScreen {
    cr::SceneObject* root = nullptr;
    cr::MenuScript* menu = nullptr;
    cr::ui::Slider* music = nullptr;
    cr::ui::Slider* volume = nullptr;
    cr::SceneObject* panel = nullptr;
    cr::AudioSource* click = nullptr;
    cr::AudioSource* musicSource = nullptr;
};
/// A menu with its two sliders bound to Vol_Change and vol_Music, as the scene binds them.
MenuScreen buildMenu(cr::World& world);

}  // namespace fetest
