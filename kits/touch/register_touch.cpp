/*
 * Registers the UI types first, then describes the stick and the button to the one shared type
 * registry.
 */
#include "kits/touch/register_touch.h"

#include "engine/core/reflect.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_stick.h"

namespace cr {

void registerTouchTypes() {
    registerUiTypes();
    auto& r = TypeRegistry::instance();
    TouchStick::describe(r);
    TouchButton::describe(r);
}

}  // namespace cr
