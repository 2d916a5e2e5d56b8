/*
 * Keeps a line of UTF-8 text with a caret counted in characters, edited through a temporary
 * TextEdit and written back. While focused, onFrame reads the keys and typed text; focus and blur
 * also switch the input system's text entry on and off. paint decides which part of the text is
 * visible and records where each caret position fell, and pointerDown uses that record to place
 * the caret. Code that changes the text here goes through changed(), which restarts the blink and
 * calls the events.
 */
#include "engine/ui/input_field.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace cr::ui {

namespace {

// A held backspace repeats after this long, this often (seconds of real time).
constexpr double kRepeatDelay = 0.5;
// At most one repeat happens per frame, so slower frames erase more slowly.
constexpr double kRepeatEvery = 0.05;
// The caret is on and off for this long each (seconds of real time).
constexpr double kBlink = 0.53;

}  // namespace

InputField::InputField() { colour = {0.118f, 0.165f, 0.22f, 0.85f}; }

void InputField::describe(TypeRegistry& registry) {
    registry.component<InputField>("InputField")
        .base<Graphic>()
        .field("text", &InputField::text)
        .field("placeholder", &InputField::placeholder)
        .field("maxLength", &InputField::maxLength)
        .field("font", &InputField::font)
        .field("fontSize", &InputField::fontSize)
        .field("textColour", &InputField::textColour)
        .field("placeholderColour", &InputField::placeholderColour)
        .field("caretColour", &InputField::caretColour)
        .field("cornerRadius", &InputField::cornerRadius)
        .field("padding", &InputField::padding)
        .field("interactable", &InputField::interactable)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onSubmit", &InputField::onSubmit)
        .privateField("focused", &InputField::focused_)
        .op("focus", &InputField::focus)
        .op("blur", &InputField::blur)
        .op("setText", &InputField::setText);
}

void InputField::focus() {
    if (!acceptsPointer()) return;
    // The others blur first because blur() turns text input off; done after the request below, it
    // would cancel it.
    for (InputField* other : world().findComponents<InputField>(true))
        if (other != this) other->blur();
    // Only a fresh focus moves the caret to the end; focusing again leaves it alone.
    if (!focused_) caret_ = utf8Length(text);
    focused_ = true;
    lastEdit_ = world().time().unscaledTime;
    world().input().setTextInputWanted(true);
}

void InputField::blur() {
    if (!focused_) return;
    focused_ = false;
    backspaceHeldSince_ = -1;
    world().input().setTextInputWanted(false);
}

void InputField::onDisable() { blur(); }

void InputField::setText(const std::string& value) {
    // Inserting into an empty edit applies the same length limit as typing. A negative maxLength
    // counts as 0.
    TextEdit e{{}, 0};
    insertText(e, value, static_cast<std::size_t>(std::max(maxLength, 0)));
    // Equal text raises no event, so a handler that sets the same value again does not loop.
    if (e.text == text) return;
    text = e.text;
    caret_ = e.caret;
    changed();
}

void InputField::changed() {
    lastEdit_ = world().time().unscaledTime;
    invokeEvents(world(), onValueChanged, Value(text));
}

void InputField::pointerDown(const PointerEvent& e) {
    pressFrame_ = world().time().frameCount;
    focus();
    // Into the text where it was pressed, when the last paint says where the letters are.
    if (caretXs_.empty()) return;
    std::size_t best = 0;
    for (std::size_t i = 1; i < caretXs_.size(); ++i)
        if (std::abs(caretXs_[i] - e.position.x) < std::abs(caretXs_[best] - e.position.x)) best = i;
    // best counts from the first visible character, so the scroll offset is added to get a
    // position in the whole text.
    caret_ = firstShown_ + best;
}

void InputField::onFrame() {
    if (!focused_) return;
    // pointerDown stores the frame number, so a press on this field in the same frame does not
    // blur it.
    Input& in = world().input();
    // A press that began elsewhere this frame takes the focus away.
    if (in.pointerPressed() && pressFrame_ != world().time().frameCount) {
        blur();
        return;
    }
    typeKeys();
}

void InputField::typeKeys() {
    Input& in = world().input();
    const double now = world().time().unscaledTime;
    TextEdit e{text, caret_};
    bool edited = false;
    if (!in.typedText().empty()) edited |= insertText(e, in.typedText(), static_cast<std::size_t>(std::max(maxLength, 0)));

    bool erase = in.getKeyDown("backspace");
    // Erases at once, then from 0.5 s on every 0.05 s while held. The start time is set only by a
    // key press seen here and reset by blur(), so a backspace already held when the focus arrives
    // does not repeat.
    if (erase) backspaceHeldSince_ = lastRepeat_ = now;
    else if (!in.getKey("backspace")) backspaceHeldSince_ = -1;
    else if (backspaceHeldSince_ >= 0 && now - backspaceHeldSince_ >= kRepeatDelay && now - lastRepeat_ >= kRepeatEvery) {
        erase = true;
        lastRepeat_ = now;
    }
    if (erase) edited |= eraseBefore(e);
    if (in.getKeyDown("delete")) edited |= eraseAfter(e);
    const std::size_t before = e.caret;
    if (in.getKeyDown("left")) moveCaret(e, -1);
    if (in.getKeyDown("right")) moveCaret(e, 1);
    // A step as long as the text in bytes reaches either end, since a UTF-8 character takes at
    // least one byte.
    if (in.getKeyDown("home")) moveCaret(e, -static_cast<long>(e.text.size()));
    if (in.getKeyDown("end")) moveCaret(e, static_cast<long>(e.text.size()));
    if (e.caret != before) lastEdit_ = now;
    caret_ = e.caret;
    if (edited) {
        text = e.text;
        changed();
    }
    if (in.getKeyDown("return") || in.getKeyDown("keypad enter")) {
        // A submitted field is done with: the touch keyboard goes away.
        blur();
        // Runs after the blur, so a handler may focus this field again or another one and have
        // that last.
        invokeEvents(world(), onSubmit, Value(text));
    }
}

bool InputField::caretOn() const {
    const double since = world().time().unscaledTime - lastEdit_;
    // One cycle is 1.06 s: 0.6 s after an edit the caret is off, and at 1.2 s (0.14 into the next
    // cycle) it is on.
    return std::fmod(std::max(since, 0.0), 2 * kBlink) < kBlink;
}

void InputField::paint(UiPainter& painter, const PaintContext& ctx) {
    const Rect& r = ctx.rect;
    const float s = ctx.scale;
    Colour background = effectiveColour();
    if (!interactable) background = modulate(background, Colour{1, 1, 1, 0.5f});
    ImagePaint p;
    p.cornerRadius = cornerRadius * s;
    if (focused_) {
        // A ring round the focused field, so a player sees where the letters go.
        p.rect = r;
        p.colour = caretColour;
        painter.image(p);
        const float ring = std::max(3 * s, 1.0f);
        // The background covers all but a border of the full rectangle drawn just before, and that
        // border is the ring. Its radius shrinks by the same width to keep the corners even: at
        // scale 1, 16 becomes 13.
        p.rect = Rect(r.x + ring, r.y + ring, r.width - 2 * ring, r.height - 2 * ring);
        p.cornerRadius = std::max(cornerRadius * s - ring, 0.0f);
        // Opaque inside the ring, or the ring's colour would show through a see-through panel.
        background.a = 1;
    } else {
        p.rect = r;
    }
    p.colour = background;
    painter.image(p);

    const float pad = padding * s, size = fontSize * s;
    const Rect inner(r.x + pad, r.y, std::max(r.width - 2 * pad, 0.0f), r.height);
    const std::size_t length = utf8Length(text);
    // The text may have been shortened without moving the caret, and the offsets below need it
    // within the text.
    caret_ = std::min(caret_, length);

    // Show as much as fits, keeping the caret in view: start at the first letter from which the
    // text up to the caret still fits.
    auto width = [&](std::size_t from, std::size_t to) {
        const std::size_t a = utf8Offset(text, from), b = utf8Offset(text, to);
        return painter.textWidth(std::string_view(text).substr(a, b - a), font, size);
    };
    // Starting from the last scroll position keeps the view still until the caret leaves it. If
    // five equal letters fit and the caret is at 8 of 10, first moves from 0 to 3 and last drops
    // from 10 to 8.
    std::size_t first = std::min(firstShown_, caret_);
    while (first < caret_ && width(first, caret_) > inner.width) ++first;
    std::size_t last = length;
    while (last > caret_ && width(first, last) > inner.width) --last;
    firstShown_ = first;

    TextPaint t;
    t.rect = inner;
    t.font = font;
    t.size = size;
    t.align = HorizontalAlign::Left;
    t.verticalAlign = VerticalAlign::Middle;
    t.wrap = false;
    if (text.empty()) {
        t.text = placeholder;
        t.colour = placeholderColour;
    } else {
        const std::size_t a = utf8Offset(text, first), b = utf8Offset(text, last);
        t.text = text.substr(a, b - a);
        t.colour = textColour;
    }
    if (!t.text.empty()) painter.text(t);

    caretXs_.clear();
    // Includes both ends, so there is an entry even for empty text, and caret_ - first is always a
    // valid index because first <= caret_ <= last.
    for (std::size_t i = first; i <= last; ++i) caretXs_.push_back(inner.x + width(first, i));
    if (focused_ && caretOn()) {
        const float x = caretXs_[caret_ - first];
        const float h = size * 1.15f;
        ImagePaint c;
        // Shifted left by half its width to centre on the gap between letters; the minimums of 1
        // and 2 pixels keep that true at small scales.
        c.rect = Rect(x - std::max(1.5f * s, 1.0f), r.y + (r.height - h) / 2, std::max(3 * s, 2.0f), h);
        c.colour = caretColour;
        painter.image(c);
    }
}

}  // namespace cr::ui
