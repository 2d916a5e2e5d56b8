/*
 * Runs the UI registration first, then describes GuiStyle to the shared type registry.
 */
#include "engine/gui/register_gui.h"

#include "engine/core/reflect.h"
#include "engine/gui/gui_style.h"
#include "engine/ui/register_ui.h"

namespace cr {

void registerGuiTypes() {
    registerUiTypes();
    GuiStyle::describe(TypeRegistry::instance());
}

}  // namespace cr
