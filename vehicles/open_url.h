#pragma once
// Opens a web address given by a UI button in the device's browser. Only plain http and https
// addresses are opened (the engine's opener refuses anything else); where `addressKey` names a
// setting that holds an address, that address is opened instead of the button's, so a link can be
// changed without touching the scene.
#include "engine/core/component.h"

#include <string>

namespace cr {
class TypeRegistry;
}

namespace vehicles {

class OpenURL final : public cr::Behaviour {
public:
    /// Settings store key of the address to open (empty: the button's address).
    std::string addressKey;

    /// Opens the address (the key's, if set and stored; else `URL`). Returns whether it was
    /// handed to the browser.
    bool open(const std::string& URL);
    void OpenTab(std::string URL) { open(URL); }

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
