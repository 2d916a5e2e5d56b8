#pragma once
// A one-line text field: a tap or click gives it the focus (and, on a phone, brings up the touch
// keyboard); typed text goes in at the caret; backspace, delete, the arrows, home and end edit;
// return submits. A press anywhere else takes the focus away. Every change calls onValueChanged
// and return calls onSubmit, both with the text as a string argument.
#include "engine/core/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text_edit.h"

#include <string>
#include <vector>

namespace cr::ui {

class InputField : public Graphic, public PointerTarget {
public:
    InputField();

    /// The text, UTF-8. What a file gives is the starting text.
    std::string text;
    /// Shown, dimmed, while the text is empty.
    std::string placeholder;
    /// Most characters the field takes; 0 for no limit.
    int maxLength = 0;
    FontFace font = FontFace::Regular;
    /// Reference pixels.
    float fontSize = 32;
    /// RGBA 0..1. The field's own colour (`colour`) is its background.
    Colour textColour{1, 1, 1, 1};
    Colour placeholderColour{1, 1, 1, 0.45f};
    /// The caret and the ring round a focused field.
    Colour caretColour{1.0f, 0.824f, 0.247f, 1};
    /// Reference pixels.
    float cornerRadius = 16;
    /// Space between the background's edge and the text, reference pixels.
    float padding = 18;
    /// A field that is not interactable shows dimmed and cannot take the focus.
    bool interactable = true;
    EventList onValueChanged;
    EventList onSubmit;

    static void describe(TypeRegistry& registry);

    bool isFocused() const { return focused_; }
    /// Takes the focus (from any other field) and asks for typed text.
    void focus();
    /// Gives the focus up.
    void blur();
    /// Sets the text (cut to maxLength), puts the caret at its end and calls onValueChanged when it
    /// changed.
    void setText(const std::string& value);
    /// Characters before the caret.
    std::size_t caret() const { return caret_; }

    void onFrame() override;
    void onDisable() override;
    void paint(UiPainter& painter, const PaintContext& ctx) override;
    bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
    void pointerDown(const PointerEvent& e) override;

private:
    void changed();
    void typeKeys();
    /// Whether the caret shows now (it blinks, and shows at once after an edit).
    bool caretOn() const;

    bool focused_ = false;
    std::size_t caret_ = 0;
    uint64_t pressFrame_ = 0;
    double lastEdit_ = 0;
    double backspaceHeldSince_ = -1, lastRepeat_ = 0;
    // Where the last paint put each caret position (window pixels), for a click into the text.
    std::size_t firstShown_ = 0;
    std::vector<float> caretXs_;
};

}  // namespace cr::ui
