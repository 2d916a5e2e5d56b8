#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"

namespace cr::ui {

Colour Graphic::effectiveColour() const {
    for (const auto& c : object().components()) {
        auto* t = dynamic_cast<const TintSource*>(c.get());
        if (!t) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) continue;
        return modulate(colour, t->tint());
    }
    return colour;
}

}  // namespace cr::ui
