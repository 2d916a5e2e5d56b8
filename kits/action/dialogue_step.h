#pragma once
// Event step: one line of dialogue. It shows the dialogue box with the speaker's name, reveals the
// line letter by letter on the box's text (a press completes it), and the press after that hides
// the box and lets the sequence go on. The world holds still while the box is up.
#include "kits/action/dialogue_box.h"
#include "kits/action/event_step.h"

namespace action {

class DialogueStep : public EventStep {
public:
    cr::Ref<DialogueBox> box;
    /// Shown on the name tab.
    std::string speakerName;
    /// The line (UTF-8).
    std::string message;

    void activateStep() override;
    /// Hides the box and lets the sequence go on; the typewriter calls it on the press after the
    /// line is complete.
    void finishDialogue();

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace action
