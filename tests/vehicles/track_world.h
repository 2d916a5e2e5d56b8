#pragma once
// A small vehicle track in the host: tests/fixtures/vehicles/track.json (a straight path of ten
// nodes 10 apart along +Z, the race set-up, the chase camera, the race display) with the debug-line
// and physics systems.
#include "engine/physics/physics_system.h"
#include "engine/platform/settings_store.h"
#include "engine/render/debug_draw.h"
#include "tests/support/world_host.h"

#include <string>

namespace vehicletest {

void registerEverything();

class TrackWorld : public cr::test::WorldHost {
public:
    /// Loads `scene` of tests/fixtures/vehicles, with the stored vehicle (CurrentVehicle) set
    /// first unless it is negative; throws when it does not load.
    explicit TrackWorld(const std::string& scene = "track.json", int storedVehicle = -1);
    /// Frames of `dt` seconds (one physics step per frame by default).
    void frames(int n, double dt = 0.02) { WorldHost::frames(n, dt); }
};

}  // namespace vehicletest
