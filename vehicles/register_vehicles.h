#pragma once

namespace vehicles {

/// Registers the track behaviours (after the vehicle kit's types).
void registerVehicleTypes();

}  // namespace vehicles
