#include "kits/touch/register_touch.h"

#include "engine/assets/field_codecs.h"
#include "engine/ui/register_ui.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_stick.h"

namespace cr {

void registerTouchTypes() {
    registerUiTypes();
    auto& r = TypeRegistry::instance();
    r.component<TouchStick>("TouchStick")
        .base<ui::Graphic>()
        .field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis)
        .field("ringSize", &TouchStick::ringSize)
        .field("knobSize", &TouchStick::knobSize)
        .field("deadZone", &TouchStick::deadZone)
        .field("ringColour", &TouchStick::ringColour)
        .field("knobColour", &TouchStick::knobColour);
    r.component<TouchButton>("TouchButton")
        .field("key", &TouchButton::key)
        .field("normalColour", &TouchButton::normalColour)
        .field("pressedColour", &TouchButton::pressedColour);
}

}  // namespace cr
