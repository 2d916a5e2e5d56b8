#pragma once
// Building UI elements from code: behaviours that make their own screens (the ad overlay, the library
// launcher's cards, the back button) put elements together with these instead of each carrying
// its own copy.
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/ui/painter.h"

#include <string>

namespace cr {
class World;
}

namespace cr::ui {

class Text;

/// A new child element of `parent`, `size` reference pixels, placed at `anchor` of the parent
/// (0..1 each, also the element's pivot) moved by `offset` reference pixels.
SceneObject& element(World& world, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size);
/// A new child element that fills its parent, less `inset` reference pixels on every side.
SceneObject& stretched(World& world, SceneObject& parent, const std::string& name, float inset = 0);
/// Adds white outlined text on `o`, `size` reference pixels high, centred vertically; it does not
/// stop the pointer, so a button under it still takes the press.
Text& label(SceneObject& o, const std::string& text, float size, FontFace font, HorizontalAlign align);

}  // namespace cr::ui
