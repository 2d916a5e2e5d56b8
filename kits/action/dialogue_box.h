#pragma once
// The dialogue box of the retained UI: a rounded panel across the bottom third of the screen, the
// speaker's name on a tab above its left edge, the line of text, and a next button big enough for
// a thumb. It sits on the box's root object and names its parts; dialogue steps show and hide it.
// The next button is a touch button holding the key the dialogue listens to ("e").
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

#include <string>
#include <vector>

namespace cr {
class SceneObject;
class TypeRegistry;
}  // namespace cr

namespace action {

class DialogueBox : public cr::Behaviour {
public:
    /// The panel image behind the text.
    cr::Ref<cr::SceneObject> panel;
    /// The tab image behind the speaker's name.
    cr::Ref<cr::SceneObject> nameTab;
    /// The text's area inside the panel.
    cr::Ref<cr::SceneObject> textBox;
    cr::Ref<cr::ui::Text> nameText;
    /// Where the line is revealed.
    cr::Ref<cr::ui::Text> dialogueText;
    cr::Ref<cr::SceneObject> nextButton;
    /// Objects hidden while the box shows (the on-screen stick and buttons under it), shown again
    /// when it hides, each only if the box hid it.
    std::vector<cr::Ref<cr::SceneObject>> hideWhileShown;

    /// Shows every part that is set, with `speaker` on the tab and an empty line.
    void show(const std::string& speaker);
    /// Hides every part that is set.
    void hide();
    bool shown() const;

    static void describe(cr::TypeRegistry& registry);

private:
    std::vector<cr::Ref<cr::SceneObject>> hidden_;
};

}  // namespace action
