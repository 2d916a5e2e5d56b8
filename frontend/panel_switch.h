#pragma once
// Lets the screen's buttons open and close a panel directly: put it on the panel and point the
// buttons' click events at Open or Close. It works while the panel is closed (inactive).
#include "engine/core/component.h"

namespace cr {

class TypeRegistry;

class PanelSwitch : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    void Open();
    void Close();
};

}  // namespace cr
