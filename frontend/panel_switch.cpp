#include "frontend/panel_switch.h"

#include "engine/core/scene_object.h"

namespace cr {

void PanelSwitch::Open() { object().setActive(true); }
void PanelSwitch::Close() { object().setActive(false); }

}  // namespace cr
