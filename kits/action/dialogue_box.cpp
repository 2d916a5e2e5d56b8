/*
 * Switches the box's parts on and off together, along with the scene objects it has to displace.
 * show() records in hidden_ the objects it really turned off, and hide() turns on just those, so
 * one that was already inactive stays inactive. Parts whose reference is empty are skipped.
 */
#include "kits/action/dialogue_box.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"

namespace action {

using namespace cr;

namespace {

void setActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->setActive(on);
}
// For component references, the whole object holding the component is switched.
template <class C>
void setActive(const Ref<C>& c, bool on) {
    if (C* p = c.get()) p->object().setActive(on);
}

}  // namespace

void DialogueBox::show(const std::string& speaker) {
    object().setActive(true);
    setActive(panel, true);
    setActive(nameTab, true);
    setActive(textBox, true);
    setActive(nameText, true);
    setActive(dialogueText, true);
    setActive(nextButton, true);
    // A second show() before hide() finds these already inactive, so none is recorded twice.
    for (const Ref<SceneObject>& o : hideWhileShown)
        if (SceneObject* p = o.get(); p && p->activeSelf()) {
            p->setActive(false);
            hidden_.push_back(o);
        }
    if (ui::Text* t = nameText.get()) t->text = speaker;
    if (ui::Text* t = dialogueText.get()) t->text.clear();
}

void DialogueBox::hide() {
    setActive(panel, false);
    setActive(nameTab, false);
    setActive(textBox, false);
    setActive(dialogueText, false);
    setActive(nameText, false);
    setActive(nextButton, false);
    for (const Ref<SceneObject>& o : hidden_) setActive(o, true);
    // Without this, a later hide() would reactivate objects that the box had not hidden that time.
    hidden_.clear();
}

bool DialogueBox::shown() const {
    const SceneObject* p = panel.get();
    return p && p->activeInHierarchy();
}

void DialogueBox::describe(TypeRegistry& registry) {
    registry.component<DialogueBox>("DialogueBox")
        .field("panel", &DialogueBox::panel)
        .field("nameTab", &DialogueBox::nameTab)
        .field("textBox", &DialogueBox::textBox)
        .field("nameText", &DialogueBox::nameText)
        .field("dialogueText", &DialogueBox::dialogueText)
        .field("nextButton", &DialogueBox::nextButton)
        .field("hideWhileShown", &DialogueBox::hideWhileShown)
        .op("hide", &DialogueBox::hide);
}

}  // namespace action
