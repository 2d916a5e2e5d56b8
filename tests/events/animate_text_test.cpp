// The typewriter: on which frames letters appear, completing a line on a press, handing the next
// press back to the dialogue step, real time while paused, and whole characters of UTF-8 text.
#include "engine/ui/text.h"
#include "event_world.h"
#include "events/animate_text.h"
#include "kits/action/dialogue_box.h"
#include "kits/action/dialogue_step.h"
#include "kits/action/event_activator.h"

#include <gtest/gtest.h>

using namespace cr;
using events::AnimateText;
using eventtest::EventWorld;

namespace {

constexpr double kFrame = 0.02;

struct Typewriter {
    ui::Text* text;
    AnimateText* anim;
};

Typewriter typewriter(EventWorld& w) {
    SceneObject& o = w.object("Line");
    // No frame yet: the line starts with nothing accumulated, as on the frame a dialogue opens.
    return {&o.addComponent<ui::Text>(), &o.addComponent<AnimateText>()};
}

/// What the text shows after each of `n` frames.
std::vector<std::string> shown(EventWorld& w, const Typewriter& t, int n) {
    std::vector<std::string> out;
    for (int f = 0; f < n; ++f) {
        w.frames(1, kFrame);
        out.push_back(t.text->text);
    }
    return out;
}

TEST(AnimateText, Defaults) {
    AnimateText a;
    EXPECT_FLOAT_EQ(a.delay, 0.05f);
    EXPECT_FALSE(a.begin);
    EXPECT_EQ(a.i, 0);
    EXPECT_FLOAT_EQ(a.wait, 0);
}

TEST(AnimateText, ThreeLettersAppearOnFramesFourEightAndTwelve) {
    EventWorld w;
    Typewriter t = typewriter(w);
    t.anim->StartAnimate("abc");
    const std::vector<std::string> got = shown(w, t, 13);
    const std::vector<std::string> want = {"", "", "", "a", "a", "a", "a", "ab", "ab", "ab", "ab", "abc", "abc"};
    EXPECT_EQ(got, want);
    EXPECT_FALSE(t.anim->begin) << "the reveal ends on the frame of the last letter";
}

TEST(AnimateText, AnEmptyLineEndsAtTheFirstLetterStep) {
    EventWorld w;
    Typewriter t = typewriter(w);
    t.text->text = "old";
    t.anim->delay = 0;
    t.anim->StartAnimate("");
    EXPECT_EQ(shown(w, t, 1), std::vector<std::string>{""});
    EXPECT_FALSE(t.anim->begin);
}

TEST(AnimateText, TheRevealRunsOnRealTimeWhilePaused) {
    EventWorld w;
    Typewriter t = typewriter(w);
    w.world().time().timeScale = 0;
    t.anim->StartAnimate("hi");
    EXPECT_EQ(shown(w, t, 8).back(), "hi");
}

TEST(AnimateText, WholeCharactersOfUtf8) {
    EventWorld w;
    Typewriter t = typewriter(w);
    t.anim->delay = 0;
    // é is two bytes, the frog emoji four (outside the basic multilingual plane), ü two.
    t.anim->StartAnimate("\xC3\xA9\xF0\x9F\x90\xB8\xC3\xBC!");
    // With no delay a letter comes every frame.
    const std::vector<std::string> got = shown(w, t, 4);
    const std::vector<std::string> want = {"\xC3\xA9", "\xC3\xA9\xF0\x9F\x90\xB8", "\xC3\xA9\xF0\x9F\x90\xB8\xC3\xBC",
                                           "\xC3\xA9\xF0\x9F\x90\xB8\xC3\xBC!"};
    EXPECT_EQ(got, want);
    // A broken sequence is revealed a byte at a time and never stalls the reveal.
    t.anim->StartAnimate("a\xF0\x9F");
    EXPECT_EQ(shown(w, t, 8).back(), "a\xF0\x9F");
    EXPECT_FALSE(t.anim->begin);
}

class DialogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& boxObject = w.object("Box");
        box = &boxObject.addComponent<action::DialogueBox>();
        SceneObject& panel = w.object("Panel");
        SceneObject& line = w.object("Line");
        SceneObject& name = w.object("Name");
        box->panel = &panel;
        box->dialogueText = &line.addComponent<ui::Text>();
        box->nameText = &name.addComponent<ui::Text>();
        stick = &w.object("Stick");
        SceneObject& hiddenAlready = w.object("Hidden");
        hiddenAlready.setActive(false);
        box->hideWhileShown = {stick, &hiddenAlready};
        SceneObject& e = w.object("Event");
        activator = &e.addComponent<action::EventActivator>();
        for (const char* m : {"one", "two"}) {
            auto& d = e.addComponent<action::DialogueStep>();
            d.box = box;
            d.speakerName = "Hazel";
            d.message = m;
        }
        after = &e.addComponent<eventtest::JournalStep>();
        after->instant = false;
        w.frames(1, kFrame);
    }
    std::string line() const { return box->dialogueText->text; }

    EventWorld w;
    action::DialogueBox* box = nullptr;
    action::EventActivator* activator = nullptr;
    eventtest::JournalStep* after = nullptr;
    SceneObject* stick = nullptr;
};

TEST_F(DialogueFixture, APressCompletesTheLineAndTheNextPressGoesOn) {
    w.input().press("e");
    w.frames(1, kFrame);
    activator->activate();  // as the key does, after this frame's typewriter ran
    EXPECT_TRUE(box->panel->activeSelf());
    EXPECT_EQ(box->nameText->text, "Hazel");
    EXPECT_FALSE(stick->activeSelf()) << "the touch controls under the box hide while it shows";
    AnimateText* anim = box->dialogueText->object().getComponent<AnimateText>();
    ASSERT_NE(anim, nullptr) << "the step adds the typewriter to the line's object";
    w.frames(4, kFrame);
    EXPECT_EQ(line(), "o");
    w.input().press("return");
    w.frames(1, kFrame);
    EXPECT_EQ(line(), "one") << "completed in the frame of the press";
    EXPECT_EQ(activator->stepIndex, 0);
    w.input().press("Jump");
    w.frames(1, kFrame);
    EXPECT_EQ(activator->stepIndex, 1) << "the press after the complete line finishes the dialogue";
    EXPECT_TRUE(box->panel->activeSelf()) << "the next line shows the box again";
    w.frames(11, kFrame);
    EXPECT_EQ(line(), "two");
    w.input().press("Fire1");
    w.frames(1, kFrame);
    EXPECT_EQ(after->activations, 1);
    EXPECT_FALSE(box->panel->activeSelf());
    EXPECT_FALSE(box->dialogueText->object().activeSelf());
    EXPECT_TRUE(stick->activeSelf());
    EXPECT_FALSE(w.world().findByPath("Hidden")->activeSelf()) << "only what the box hid comes back";
}

TEST_F(DialogueFixture, ThePressThatStartsTheDialogueDoesNotSkipItsFirstLine) {
    // The event starts in a behaviour that runs before the typewriter in the same frame, as the
    // player's key does when the typewriter is already on the line's object.
    struct Start : Behaviour {
        action::EventActivator* a = nullptr;
        void onFrame() override {
            if (world().time().frameCount == 3) a->activate();
        }
    };
    w.object("Starter").addComponent<Start>().a = activator;
    box->dialogueText->object().addComponent<AnimateText>();
    w.frames(1, kFrame);
    w.input().press("e");
    w.frames(1, kFrame);
    EXPECT_EQ(line(), "");
    EXPECT_TRUE(box->dialogueText->object().getComponent<AnimateText>()->begin);
}

TEST_F(DialogueFixture, ACompleteLineWithoutASourceIgnoresPresses) {
    SceneObject& o = w.object("Loose");
    auto& text = o.addComponent<ui::Text>();
    auto& anim = o.addComponent<AnimateText>();
    anim.delay = 0;
    w.frames(1, kFrame);
    anim.StartAnimate("ok");
    w.frames(4, kFrame);
    w.input().press("e");
    w.frames(1, kFrame);
    EXPECT_EQ(text.text, "ok");
    EXPECT_EQ(eventtest::takeErrors(), 0);
}

}  // namespace
