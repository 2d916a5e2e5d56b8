/*
 * Registers the style's fields with the type registry under fixed strings; scene files use these
 * strings as their keys, so renaming one here cuts off files that already set it.
 */
#include "engine/gui/gui_style.h"

#include "engine/assets/field_codecs.h"

namespace cr {

void GuiStyle::describe(TypeRegistry& registry) {
    registry.record<GuiStyle>("GuiStyle")
        .field("fontSize", &GuiStyle::fontSize)
        .field("colour", &GuiStyle::colour)
        .field("bold", &GuiStyle::bold)
        .field("align", &GuiStyle::align)
        .field("verticalAlign", &GuiStyle::verticalAlign)
        .field("wordWrap", &GuiStyle::wordWrap)
        .field("clip", &GuiStyle::clip)
        .field("effect", &GuiStyle::effect)
        .field("effectColour", &GuiStyle::effectColour)
        .field("effectSize", &GuiStyle::effectSize);
}

}  // namespace cr
