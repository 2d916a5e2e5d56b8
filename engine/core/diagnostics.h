#pragma once
// A behaviour for checking a build from the outside: FaultInjector makes the engine fail on purpose
// so crash handling (exit code 3, the report still written) can be checked. Read fields with --probe.
#include "engine/core/component.h"

namespace cr {

class FaultInjector : public Behaviour {
public:
    /// Frame number at which an uncaught engine error is raised; -1 never.
    int failAtFrame = -1;
    void onFrame() override;
};

}  // namespace cr
