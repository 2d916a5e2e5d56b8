#pragma once

namespace cr {

/// Registers the vehicle kit's records and components.
void registerVehicleKitTypes();

}  // namespace cr
