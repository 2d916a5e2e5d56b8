#pragma once
// The chosen animal's index as both race behaviours read it.
#include <cstddef>

namespace cr {
class Settings;
}

namespace race {

/// The stored "AnimalNum" (0 when absent). An index outside the roster (a damaged or hand-edited
/// store) would reach past the roster, so it races animal 0 instead; `logIt` writes that once.
int chosenAnimal(const cr::Settings& settings, std::size_t rosterSize, bool logIt);

}  // namespace race
