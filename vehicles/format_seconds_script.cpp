/*
 * Passes the elapsed seconds straight to the vehicle kit's lap-time formatter, keeping no state or
 * format rules of its own.
 */
#include "vehicles/format_seconds_script.h"

#include "engine/assets/field_codecs.h"
#include "kits/vehicle/lap_time.h"

namespace vehicles {

std::string FormatSecondsScript::FormatSeconds(float elapsed) { return cr::formatLapTime(elapsed); }

void FormatSecondsScript::describe(cr::TypeRegistry& registry) {
    registry.component<FormatSecondsScript>("FormatSecondsScript");
}

}  // namespace vehicles
