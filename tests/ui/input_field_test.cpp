// Text fields: the editing rules on their own, then a field in a world taking the focus by a click,
// typed text, backspace, the caret, the length limit, submit, and losing the focus.
#include "engine/ui/input_field.h"
#include "engine/ui/text_edit.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace cr;
using namespace cr::ui;
using uitest::UiWorld;

namespace {

TEST(TextEdit, EditsByCharactersNotBytes) {
    struct Case { std::string text; std::size_t caret; std::string typed; std::size_t max; std::string out; std::size_t caretOut; };
    const Case cases[] = {
        {"", 0, "Bob", 0, "Bob", 3},
        {"Bb", 1, "o", 0, "Bob", 2},
        {"Bob", 3, "by", 4, "Bobb", 4},            // only what fits
        {"Bobb", 4, "x", 4, "Bobb", 4},
        {"", 0, "Zo\xC3\xAB", 3, "Zo\xC3\xAB", 3},  // "Zoë" is three characters, four bytes
        {"", 0, "a\nb\tc\x7F", 0, "abc", 3},        // one line: control characters dropped
        {"ab", 99, "c", 0, "abc", 3},               // a caret past the end is the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " + " + c.typed);
        TextEdit e{c.text, c.caret};
        insertText(e, c.typed, c.max);
        EXPECT_EQ(e.text, c.out);
        EXPECT_EQ(e.caret, c.caretOut);
    }
    TextEdit e{"Zo\xC3\xAB", 3};
    EXPECT_TRUE(eraseBefore(e));
    EXPECT_EQ(e.text, "Zo");
    moveCaret(e, -5);
    EXPECT_EQ(e.caret, 0u);
    EXPECT_FALSE(eraseBefore(e));
    EXPECT_TRUE(eraseAfter(e));
    EXPECT_EQ(e.text, "o");
    moveCaret(e, 9);
    EXPECT_FALSE(eraseAfter(e));
    EXPECT_EQ(utf8Length("\xC3\xA9t\xC3\xA9"), 3u);
    EXPECT_EQ(utf8Offset("\xC3\xA9t\xC3\xA9", 2), 3u);
}

struct FieldWorld : UiWorld {
    InputField* field = nullptr;
    InputField* other = nullptr;
    FieldWorld() {
        SceneObject& canvas = this->canvas();
        // 480×96 at the centre of 1280×720: x 400..880, y 312..408.
        field = &element(canvas, "Name", {0.5f, 0.5f}, {0, 0}, {480, 96}).addComponent<InputField>();
        field->placeholder = "Your name";
        field->onValueChanged.push_back(uitest::textEvent(*probe));
        other = &element(canvas, "Town", {0.5f, 0.5f}, {0, 150}, {480, 96}).addComponent<InputField>();
        world.tick(1.0 / 60);
    }
    void type(const std::string& text) {
        device.next([text](Input& in) { in.addTypedText(text); });
        world.tick(1.0 / 60);
    }
    /// A press and a release at `p` made in the input step, as a mouse or a finger makes them.
    void tap(Vec2 p) {
        device.next([p](Input& in) { in.setPointer(p, true); });
        world.tick(1.0 / 60);
        device.next([p](Input& in) { in.setPointer(p, false); });
        world.tick(1.0 / 60);
    }
    void key(const std::string& name) {
        device.next([name](Input& in) { in.setKey(name, true); });
        world.tick(1.0 / 60);
        device.next([name](Input& in) { in.setKey(name, false); });
        world.tick(1.0 / 60);
    }
};

TEST(InputFieldTyping, AClickFocusesAndTypedTextGoesInAtTheCaret) {
    FieldWorld u;
    u.type("ignored");
    EXPECT_EQ(u.field->text, "") << "no focus, no typing";
    EXPECT_FALSE(u.world.input().textInputWanted());

    u.click({640, 360});
    ASSERT_TRUE(u.field->isFocused());
    EXPECT_TRUE(u.world.input().textInputWanted()) << "the touch keyboard is asked for";
    u.type("Bxb");
    u.key("left");
    u.key("backspace");
    u.type("o");
    EXPECT_EQ(u.field->text, "Bob");
    EXPECT_EQ(u.field->caret(), 2u);
    EXPECT_EQ(u.probe->texts, (std::vector<std::string>{"Bxb", "Bb", "Bob"})) << "one change event per edit";

    // A press elsewhere takes the focus away; focusing the other field takes it too.
    u.tap({100, 100});
    EXPECT_FALSE(u.field->isFocused());
    EXPECT_FALSE(u.world.input().textInputWanted());
    u.tap({640, 360});
    u.tap({640, 510});
    EXPECT_FALSE(u.field->isFocused());
    EXPECT_TRUE(u.other->isFocused());
    u.type("Pondside");
    EXPECT_EQ(u.other->text, "Pondside");
    EXPECT_EQ(u.field->text, "Bob");
}

TEST(InputFieldTyping, MaxLengthSubmitAndInteractable) {
    FieldWorld u;
    u.field->maxLength = 4;
    u.field->onSubmit.push_back(uitest::clickEvent(*u.probe, "submit"));
    u.click({640, 360});
    u.type("Bobby Tables");
    EXPECT_EQ(u.field->text, "Bobb");
    u.key("return");
    EXPECT_EQ(u.probe->clicks, (std::vector<std::string>{"submit"}));
    EXPECT_FALSE(u.field->isFocused()) << "a submitted field lets the keyboard go";

    u.field->interactable = false;
    u.click({640, 360});
    EXPECT_FALSE(u.field->isFocused());
    u.field->interactable = true;
    u.field->setText("Ann");
    EXPECT_EQ(u.field->text, "Ann");
    EXPECT_EQ(u.probe->texts.back(), "Ann");
}

TEST(InputFieldPaint, PlaceholderThenTextWithTheCaretAfterIt) {
    FieldWorld u;
    auto nameTexts = [&] {
        std::vector<TextPaint> out;
        for (const TextPaint& t : u.painter.texts())
            if (t.rect.y < 400) out.push_back(t);
        return out;
    };
    ASSERT_EQ(nameTexts().size(), 1u);
    EXPECT_EQ(nameTexts()[0].text, "Your name");
    EXPECT_LT(nameTexts()[0].colour.a, 1.0f) << "the placeholder is dimmed";

    u.click({640, 360});
    u.type("Bob");
    ASSERT_EQ(nameTexts().size(), 1u);
    const TextPaint t = nameTexts()[0];
    EXPECT_EQ(t.text, "Bob");
    EXPECT_EQ(t.colour.a, 1.0f);
    // The caret is a thin bar just after the text (the recording painter's estimate of its width).
    const float textEnd = t.rect.x + u.painter.textWidth("Bob", t.font, t.size);
    bool caret = false;
    for (const ImagePaint& p : u.painter.images())
        if (p.rect.width <= 4 && std::abs(p.rect.x + p.rect.width / 2 - textEnd) < 2) caret = true;
    EXPECT_TRUE(caret);

    // Text longer than the field shows its end, where the caret is.
    u.type(std::string(60, 'w'));
    const TextPaint longer = nameTexts()[0];
    EXPECT_LE(u.painter.textWidth(longer.text, longer.font, longer.size), longer.rect.width + 0.01f);
    EXPECT_EQ(longer.text.back(), 'w');
    EXPECT_NE(longer.text.substr(0, 3), "Bob");
}

}  // namespace
