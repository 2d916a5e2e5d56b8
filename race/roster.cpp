/*
 * Reads the stored animal index and turns one outside the roster into 0, which is also the result
 * for an empty roster.
 */
#include "race/roster.h"

#include "engine/platform/settings_store.h"

#include <spdlog/spdlog.h>

namespace race {

int chosenAnimal(const cr::Settings& settings, std::size_t rosterSize, bool logIt) {
    int ind = settings.getInt("AnimalNum", 0);
    if (ind < 0 || static_cast<std::size_t>(ind) >= rosterSize) {
        if (logIt) spdlog::error("stored AnimalNum {} is outside the roster of {}; racing animal 0", ind, rosterSize);
        return 0;
    }
    return ind;
}

}  // namespace race
