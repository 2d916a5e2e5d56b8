#pragma once
// On a UI text: reveals a line of dialogue letter by letter, completes it at once on a press (E,
// Return, "Fire1" or "Jump"), and once the line is complete hands the next press back to the
// dialogue step that started it, so the scripted event goes on. A letter is a whole character
// (code point) of the UTF-8 line, never part of one. Real time paces the letters, so the reveal
// runs while the game is paused.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "kits/action/dialogue_step.h"
#include "kits/action/text_reveal.h"

#include <cstdint>
#include <string>

namespace cr {
class TypeRegistry;
}

namespace events {

class AnimateText : public cr::Behaviour, public action::TextReveal {
public:
    /// The dialogue step to finish on the press after the line is complete.
    cr::Ref<action::DialogueStep> source;
    /// Where the text is shown; filled from the own object's text when unset.
    cr::Ref<cr::ui::Text> textUI;
    /// Real seconds since the last letter.
    float wait = 0;
    /// Seconds between letters.
    float delay = 0.05f;
    /// The reveal is under way.
    bool begin = false;
    /// The whole line (UTF-8).
    std::string wordComplete;
    /// What has been revealed so far.
    std::string showText;
    /// Byte index in wordComplete of the next character to reveal.
    int i = 0;

    /// Begins revealing `strComplete` from its first character.
    void StartAnimate(std::string strComplete);
    void revealFor(action::DialogueStep& step, const std::string& line) override;

    void onStart() override;
    void onFrame() override;

    static void describe(cr::TypeRegistry& registry);

private:
    void findText();
    void DoneText();
    void Baga();
    cr::Routine DelayNextPage();
    /// A press on the frame a line starts belongs to what started it (the key that opened the
    /// dialogue), not to the line.
    std::uint64_t startedFrame_ = 0;
    bool startedThisFrame() const;
};

}  // namespace events
