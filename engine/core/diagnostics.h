#pragma once
// Behaviours for checking a build from the outside: drop them into a scene and read their fields with
// --probe. InputEcho shows what the input layer delivered; FaultInjector makes the engine fail on
// purpose so crash handling (exit code 3, the report still written) can be checked.
#include "engine/core/component.h"

#include <string>

namespace cr {

class InputEcho : public Behaviour {
public:
    /// Key to watch, by name ("space", "a", "escape").
    std::string watchKey = "space";
    /// Axis to watch.
    std::string watchAxis = "Horizontal";
    int frames = 0;
    /// Frames on which the key went down.
    int keyDowns = 0;
    /// Frames on which it was held.
    int keyHeldFrames = 0;
    float lastAxis = 0;
    /// A draw of the engine's random source at the first frame (0..999999), to compare seeded runs.
    int roll = -1;

    void onFrame() override;
};

class FaultInjector : public Behaviour {
public:
    /// Frame number at which an uncaught engine error is raised; -1 never.
    int failAtFrame = -1;
    void onFrame() override;
};

void registerDiagnosticTypes();

}  // namespace cr
