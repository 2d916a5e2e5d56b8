#pragma once
// On the player: looks straight ahead for an object tagged "TriggerEvent" within reach, shows a
// "[e] Check" prompt while one is in view, and starts that object's event when the trigger key is
// pressed.
#include "engine/core/component.h"
#include "engine/gui/gui_style.h"
#include "engine/ui/rect.h"

#include <string>

namespace cr {
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace events {

class PlayerActivateEvent : public cr::Behaviour {
public:
    /// The key that starts the event, as the touch-input layer names keys; shown in the prompt.
    std::string triggerKey = "e";
    /// Reach of the look-ahead ray, world units.
    float checkDistance = 1.5f;
    /// Whether the prompt shows; recomputed at every frame step that is not frozen.
    bool showUi = false;
    cr::GuiStyle textStyle;

    /// Where the prompt goes on a `width` × `height` pixel screen.
    static cr::Rect promptRect(int width, int height) { return cr::Rect(width / 2 - 50, height - 65, 100, 50); }
    /// The prompt's text for `key`.
    static std::string promptText(const std::string& key) { return "[" + key + "] Check"; }

    void onFrame() override;
    void onGuiPass() override;

    static void describe(cr::TypeRegistry& registry);

private:
    /// The nearest object straight ahead within reach, if it is tagged "TriggerEvent".
    cr::SceneObject* eventAhead() const;
    void ActivateEvent();
};

}  // namespace events
