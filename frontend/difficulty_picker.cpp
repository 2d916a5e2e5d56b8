/*
 * Keeps one level index in step with the stored setting and the colours of a row of buttons.
 * onStart takes the index from the settings; after that, button clicks and the named input both go
 * through SetLevel, which stores the new index and then has show recolour the row.
 */
#include "frontend/difficulty_picker.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"

#include <algorithm>

namespace cr {

namespace {
constexpr const char* kLevelKey = "Difficulty";  // read by the race's RivalPace
}

void DifficultyPicker::onStart() {
    // Without buttons this is 0 rather than -1, because the clamp below needs an upper bound that
    // is not under its lower one.
    const int last = std::max(static_cast<int>(buttons.size()) - 1, 0);
    // Three buttons give a default of 2 / 2 = 1, and a stored 5 is brought down to 2. The
    // corrected level is not written back until SetLevel runs.
    level = std::clamp(world().settings().getInt(kLevelKey, last / 2), 0, last);
    show();
}

void DifficultyPicker::onFrame() {
    // The check for an empty row must come before the remainder below, which would otherwise
    // divide by zero.
    if (nextButton.empty() || buttons.empty() || !world().input().getButtonDown(nextButton)) return;
    // With three buttons, level 2 steps to (2 + 1) % 3 = 0.
    SetLevel((level + 1) % static_cast<int>(buttons.size()));
}

void DifficultyPicker::SetLevel(int index) {
    if (buttons.empty()) return;
    level = std::clamp(index, 0, static_cast<int>(buttons.size()) - 1);
    world().settings().setInt(kLevelKey, level);
    if (click) click->play();
    show();
}

void DifficultyPicker::show() {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            if (auto* image = buttons[i]->getComponent<ui::Image>())
                image->colour = static_cast<int>(i) == level ? chosenColour : otherColour;
}

void DifficultyPicker::describe(TypeRegistry& registry) {
    registry.component<DifficultyPicker>("DifficultyPicker")
        .field("buttons", &DifficultyPicker::buttons)
        .field("nextButton", &DifficultyPicker::nextButton)
        .field("chosenColour", &DifficultyPicker::chosenColour)
        .field("otherColour", &DifficultyPicker::otherColour)
        .field("click", &DifficultyPicker::click)
        .privateField("level", &DifficultyPicker::level)
        .op("SetLevel", &DifficultyPicker::SetLevel);
}

}  // namespace cr
