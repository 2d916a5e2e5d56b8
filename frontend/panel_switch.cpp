/*
 * Both calls set the active state of the object this component sits on, so repeating one leaves
 * the panel as it is.
 */
#include "frontend/panel_switch.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"

namespace cr {

void PanelSwitch::Open() { object().setActive(true); }
void PanelSwitch::Close() { object().setActive(false); }

void PanelSwitch::describe(TypeRegistry& registry) {
    registry.component<PanelSwitch>("PanelSwitch").op("Open", &PanelSwitch::Open).op("Close", &PanelSwitch::Close);
}

}  // namespace cr
