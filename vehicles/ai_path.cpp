/*
 * Numbers the path's children, gives them node components and links neighbours, all within the
 * drawing callback. Links are found by name, not by position in the child list, so each child must
 * get its number before its neighbours are looked up.
 */
#include "vehicles/ai_path.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "vehicles/ai_node.h"
#include "engine/core/editor_draw.h"

#include <string>

namespace vehicles {

void AIPath::describe(cr::TypeRegistry& registry) {
    registry.component<AIPath>("AIPath").field("pathColor", &AIPath::pathColor);
}

namespace {

// Returns the first direct child with that exact name, or null; with duplicate names the earlier
// child wins.
cr::SceneObject* childNamed(cr::Transform& parent, const std::string& name) {
    for (cr::Transform* c : parent.children()) {
        if (c->object().name() == name) return &c->object();
    }
    return nullptr;
}

}  // namespace

void AIPath::onEditorDraw(cr::EditorDraw& draw) {
    cr::Transform& self = transform();
    int counter = 1;
    // A copy: adding a node component does not change the children, but stay safe against it.
    const std::vector<cr::Transform*> children(self.children().begin(), self.children().end());
    for (cr::Transform* t : children) {
        cr::SceneObject& child = t->object();
        AINode* node = child.getComponent<AINode>();
        if (!node) node = &child.addComponent<AINode>();
        node->GizmosColor = pathColor;
        const std::string name = std::to_string(counter);
        if (child.name() != name) child.setName(name);
        // Two fresh children show the order: while the first becomes "1", no "2" exists yet, so
        // its next link waits for another pass. The second becomes "2" and finds "1" at once.
        cr::SceneObject* next = childNamed(self, std::to_string(counter + 1));
        cr::SceneObject* prev = childNamed(self, std::to_string(counter - 1));
        if (next) {
            draw.line(t->position(), next->transform().position(), pathColor);
            node->nextNode = cr::Ref<cr::SceneObject>(next);
        }
        if (prev) node->previousNode = cr::Ref<cr::SceneObject>(prev);
        ++counter;
    }
}

}  // namespace vehicles
