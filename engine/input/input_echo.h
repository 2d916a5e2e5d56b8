#pragma once
// A behaviour for checking a build from the outside: drop it into a scene and read its fields with
// --probe to see what the input layer delivered.
#include "engine/core/component.h"

#include <string>

namespace cr {

class TypeRegistry;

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

    static void describe(TypeRegistry& registry);
};

/// Describes the input layer's types (InputEcho).
void registerInputTypes();

}  // namespace cr
