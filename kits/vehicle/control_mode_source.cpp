/*
 * Keeps one process-wide reference to the component last published and asks it for the input mode.
 */
#include "kits/vehicle/vehicle_driver.h"

#include "engine/core/component.h"

namespace cr {

namespace {

Ref<Component>& live() {
    static Ref<Component> source;
    return source;
}

}  // namespace

ControlMode ControlModeSource::current() {
    Component* c = live().get();
    // No component, or one that does not implement ControlModeSource, gives null here and so the
    // Simple mode.
    auto* s = dynamic_cast<ControlModeSource*>(c);
    return s ? s->inputMode() : ControlMode::Simple;
}

void ControlModeSource::publish(Component& owner) { live() = Ref<Component>(&owner); }

}  // namespace cr
