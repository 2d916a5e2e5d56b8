/*
 * Types out a line as a small state machine run once per frame. While begin is set, i marks the
 * byte reached in wordComplete and showText holds what has been shown. A press completes a running
 * line, and a press after that goes to the dialogue step in source.
 */
#include "events/animate_text.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "kits/touch/touch_input.h"

namespace events {

using namespace cr;

void AnimateText::findText() {
    if (!textUI) if (ui::Text* t = object().getComponent<ui::Text>()) textUI = t;
}

void AnimateText::onStart() {
    findText();
    // Lets a wordComplete filled in beforehand play without StartAnimate. The position is not
    // reset, so a line already started goes on from where it is.
    begin = true;
}

void AnimateText::StartAnimate(std::string strComplete) {
    findText();
    wordComplete = std::move(strComplete);
    showText.clear();
    i = 0;
    begin = true;
    startedFrame_ = world().time().frameCount;
}

void AnimateText::revealFor(action::DialogueStep& step, const std::string& line) {
    source = &step;
    StartAnimate(line);
}

// Zero stands for no line started yet.
bool AnimateText::startedThisFrame() const { return startedFrame_ != 0 && startedFrame_ == world().time().frameCount; }

void AnimateText::onFrame() {
    ui::Text* text = textUI.get();
    if (!text) return;
    const TouchInput in = TouchInput::of(world());
    if (!startedThisFrame() && (in.getKeyDown("e") || in.getKeyDown("return") || in.getKeyDown("Fire1") ||
                                in.getKeyDown("Jump"))) {
        DoneText();
        // Finishing may have hidden this text, or the next line may have replaced it.
        text = textUI.get();
        if (!text) return;
    }
    if (!begin) return;
    // At most one character appears per frame. With a delay of 0.05 and frames of 0.02 seconds,
    // three frames bring wait to 0.06 and the fourth shows the character.
    if (wait >= delay) {
        if (!wordComplete.empty()) {
            const Utf8Char c = utf8At(wordComplete, static_cast<std::size_t>(i));
            showText.append(wordComplete, static_cast<std::size_t>(i), c.length);
            // Advancing by the character's byte length, 2 for "é", keeps i on the start of a
            // character.
            i += static_cast<int>(c.length);
        }
        wait = 0;
        // An empty line also ends here, since 0 >= 0.
        if (static_cast<std::size_t>(i) >= wordComplete.size()) begin = false;
    } else {
        wait += world().time().unscaledDeltaTime;
    }
    text->text = showText;
}

void AnimateText::DoneText() {
    if (begin) {
        showText = wordComplete;
        if (ui::Text* t = textUI.get()) t->text = showText;
        begin = false;
    } else if (action::DialogueStep* step = source.get()) {
        step->finishDialogue();
    }
}

void AnimateText::Baga() { startRoutine("DelayNextPage"); }

Routine AnimateText::DelayNextPage() {
    world().time().timeScale = 1;
    co_await waitSeconds(1.5);
    // The reveal stops where it stands without filling in the rest, and the next press then goes
    // straight to the dialogue step.
    begin = false;
}

void AnimateText::describe(TypeRegistry& registry) {
    registry.component<AnimateText>("AnimateText")
        .field("source", &AnimateText::source)
        .field("textUI", &AnimateText::textUI)
        .privateField("wait", &AnimateText::wait)
        .field("delay", &AnimateText::delay)
        .privateField("begin", &AnimateText::begin)
        .field("wordComplete", &AnimateText::wordComplete)
        .privateField("showText", &AnimateText::showText)
        .privateField("i", &AnimateText::i)
        .op("StartAnimate", &AnimateText::StartAnimate)
        .op("Baga", &AnimateText::Baga)
        .routine("DelayNextPage", &AnimateText::DelayNextPage);
}

}  // namespace events
