#pragma once
// Lets a keyboard key press the UI button on the same object: the key going down calls the
// button's click events directly, interactable or not.
#include "engine/core/component.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace vehicles {

class RunButton final : public cr::Behaviour {
public:
    /// The key, by the input state's name ("c", "space", "f1"); empty does nothing.
    std::string keyPress;

    void onFrame() override;

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
