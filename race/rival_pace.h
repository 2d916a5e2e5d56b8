#pragma once
// A rival's running speed at each difficulty level: when the race scene is created it gives the
// rival behaviour on the same object the speed of the stored level, before that behaviour's
// first-run step takes it as its full speed. The level is chosen on the selection screen.
#include "engine/core/world.h"

#include <string>
#include <vector>

namespace cr {
class Settings;
class TypeRegistry;
}  // namespace cr

namespace race {

class RivalPace : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Running speed at each level, the easiest first (world units per second). Empty leaves the
    /// rival's own speed.
    std::vector<float> speeds;

    void onCreate() override;

    /// The stored level ("Difficulty", 0 the easiest, the middle when absent), kept inside `levels`.
    static int storedLevel(const cr::Settings& settings, std::size_t levels);
};

}  // namespace race
