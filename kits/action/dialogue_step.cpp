/*
 * Freezes the game, opens the box and hands the line to a text reveal, then waits: the sequence
 * moves on only through finishDialogue().
 */
#include "kits/action/dialogue_step.h"

#include "engine/assets/field_codecs.h"
#include "events/state/global_condition_state.h"
#include "kits/action/attach.h"
#include "kits/action/event_activator.h"
#include "kits/action/text_reveal.h"

namespace action {

using namespace cr;
using events::GlobalConditionState;

void DialogueStep::activateStep() {
    DialogueBox& b = *box;
    ui::Text& text = *b.dialogueText;
    // The activator is told only when this step set the flag, so a freeze already in force isn't
    // claimed here.
    if (!GlobalConditionState::freezeAll) {
        GlobalConditionState::freezeAll = true;
        if (EventActivator* a = activator()) a->noteFreezeAll();
    }
    b.show(speakerName);
    TextReveal& reveal = findOrAdd<TextReveal>(text.object(), TextReveal::kTypeName);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&reveal)) behaviour->setEnabled(true);
    reveal.revealFor(*this, message);
}

void DialogueStep::finishDialogue() {
    // Hidden before advancing, because the next step may start inside nextEvent() and show this
    // same box again.
    if (DialogueBox* b = box.get()) b->hide();
    nextEvent();
}

void DialogueStep::describe(TypeRegistry& registry) {
    registry.component<DialogueStep>("DialogueStep")
        .base<EventStep>()
        .field("box", &DialogueStep::box)
        .field("speakerName", &DialogueStep::speakerName)
        .field("message", &DialogueStep::message)
        .op("finishDialogue", &DialogueStep::finishDialogue);
}

}  // namespace action
