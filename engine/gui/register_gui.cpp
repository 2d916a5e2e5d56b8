#include "engine/gui/register_gui.h"

#include "engine/assets/field_codecs.h"
#include "engine/gui/gui_style.h"
#include "engine/ui/register_ui.h"

namespace cr {

void registerGuiTypes() {
    registerUiTypes();
    TypeRegistry::instance()
        .record<GuiStyle>("GuiStyle")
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
