#pragma once
// What the dialogue step needs of the behaviour that reveals a line letter by letter on the
// dialogue's text (AnimateText of the scripted events, which implements this).
#include <string>

namespace action {

class DialogueStep;

class TextReveal {
public:
    /// The registered type the dialogue step adds when the text's object has none yet.
    static constexpr const char* kTypeName = "AnimateText";

    virtual ~TextReveal() = default;
    /// Reveals `line` from its first character; once the line is complete, the next press calls
    /// `source`'s finishDialogue.
    virtual void revealFor(DialogueStep& source, const std::string& line) = 0;
};

}  // namespace action
