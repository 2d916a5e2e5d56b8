/*
 * Finds states and parameters by exact name with a linear scan, giving the first match's index, or
 * -1 when there is none.
 */
#include "engine/anim/controller.h"

namespace cr::anim {

int LayerDef::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int ControllerDef::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace cr::anim
