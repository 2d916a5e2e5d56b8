#pragma once
// Reading a scene-set list at an index the scene did not fill is a scene error: it ends the
// calling callback with a logged MissingReference instead of reading past the list.
#include "engine/core/ref.h"

#include <string>
#include <vector>

namespace cr {

template <class T>
const T& checkedAt(const std::vector<T>& list, int index, const char* field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw MissingReference(std::string(field) + "[" + std::to_string(index) + "] is past the " +
                               std::to_string(list.size()) + " entries the scene gives");
    return list[static_cast<std::size_t>(index)];
}

}  // namespace cr
