#pragma once
// The rivals' level on the selection screen: a row of buttons, one per level (Easy, Normal, Hard),
// the chosen one lit. A tap on a button chooses its level; a named input button (a key, a gamepad
// button) steps to the next, round to the first. The choice is stored at once under "Difficulty"
// (0 the easiest; the middle when nothing is stored), where the race reads it.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <string>
#include <vector>

namespace cr {

class TypeRegistry;

class DifficultyPicker : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    /// One button per level, the easiest first; each button's click calls `SetLevel` with its index.
    std::vector<Ref<SceneObject>> buttons;
    /// The named input button that steps to the next level (empty: none).
    std::string nextButton = "Level";
    /// The image colour of the chosen button and of the others.
    Colour chosenColour{0.498f, 0.749f, 0.302f, 1};
    Colour otherColour{0.118f, 0.165f, 0.22f, 0.85f};
    /// Button click sound (optional).
    Ref<AudioSource> click;

    // Working state: the level shown.
    int level = 1;

    void onStart() override;
    void onFrame() override;
    /// Chooses level `index` (kept inside the buttons), stores it and lights its button.
    void SetLevel(int index);

private:
    void show();
};

}  // namespace cr
