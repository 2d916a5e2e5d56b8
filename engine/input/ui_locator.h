#pragma once
// Lets code outside the UI (input scripts, the autopilot, tests) find where a UI element is on screen,
// so a scripted click is a real pointer press there and interactability and overlap count.
#include "engine/core/world.h"
#include "engine/math/math.h"

#include <optional>
#include <vector>

namespace cr {

class UiLocator {
public:
    virtual ~UiLocator() = default;
    /// Centre of the element in window pixels (origin top left), or none when it is not a drawn UI
    /// element right now (inactive, canvas off, not UI at all).
    virtual std::optional<Vec2> screenCentre(SceneObject& element) = 0;
};

/// Every system of the world that can locate UI elements.
inline std::vector<UiLocator*> uiLocators(World& world) {
    std::vector<UiLocator*> out;
    for (System* s : world.systems()) if (auto* l = dynamic_cast<UiLocator*>(s)) out.push_back(l);
    return out;
}

}  // namespace cr
