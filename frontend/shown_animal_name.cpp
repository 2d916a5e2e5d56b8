/*
 * Looks for the active display model each frame and writes the roster name at the same index to
 * the label.
 */
#include "frontend/shown_animal_name.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"

namespace cr {

void ShownAnimalName::onFrame() {
    std::string name;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (!animals[i] || !animals[i]->activeSelf()) continue;
        if (roster && i < roster->names.size()) name = roster->names[i];
        // Stops at the first active model even if the roster has no name for it; the label is then
        // blank.
        break;
    }
    label->text = name;
}

void ShownAnimalName::describe(TypeRegistry& registry) {
    registry.component<ShownAnimalName>("ShownAnimalName")
        .field("animals", &ShownAnimalName::animals)
        .field("label", &ShownAnimalName::label)
        .field("roster", &ShownAnimalName::roster);
}

}  // namespace cr
