/*
 * Works out a graphic's final colour from its object's components, and registers the fields that
 * graphics share.
 */
#include "engine/ui/graphic.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"

namespace cr::ui {

Colour Graphic::effectiveColour() const {
    for (const auto& c : object().components()) {
        auto* t = dynamic_cast<const TintSource*>(c.get());
        if (!t) continue;
        // A switched-off behaviour does not tint; a source that is no Behaviour has no switch and
        // counts. The first match returns, so tints never stack.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) continue;
        return modulate(colour, t->tint());
    }
    return colour;
}

void Graphic::describe(TypeRegistry& registry) {
    registry.component<Graphic>("Graphic")
        .field("colour", &Graphic::colour)
        .field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace cr::ui
