#pragma once
// A button: a press and a release on the same button, by the mouse or a finger, is a click, and a
// click calls the onClick events. The button needs a graphic that stops the pointer (its image, or
// an image or text below it in the hierarchy); it tints the image on its own object by its state.
#include "engine/core/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"

#include <vector>

namespace cr::ui {

class Button : public Behaviour, public PointerTarget, public TintSource {
public:
    static void describe(TypeRegistry& registry);

    /// A button that is not interactable shows the disabled colour and ignores presses, and still
    /// stops them from reaching what is below it.
    bool interactable = true;
    /// Tints of the image on this object (RGBA 0..1, multiplied by the image's colour).
    Colour normalColour{1, 1, 1, 1};
    Colour pressedColour{0.78f, 0.78f, 0.78f, 1};
    Colour disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
    EventList onClick;

    /// Calls the onClick events now, whether or not the button is interactable (a keyboard
    /// shortcut that presses the button).
    void invokeClick();
    /// Pressed by some contact that is still over it.
    bool isPressed() const;

    // PointerTarget
    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerCancel(long long contact) override;
    // TintSource
    Colour tint() const override;

    void onDisable() override { presses_.clear(); }

private:
    struct Press { long long contact; bool over; };
    std::vector<Press> presses_;
};

}  // namespace cr::ui
