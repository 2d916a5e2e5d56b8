/*
 * Registers the path node with its settings record, and draws it in the editor. Drawing also
 * writes to the scene: it turns the node, and AIVehicle later reads that facing to tell whether a
 * car has passed.
 */
#include "vehicles/ai_node.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/editor_draw.h"

namespace vehicles {

void NodeSetting::describe(cr::TypeRegistry& registry) {
    registry.record<NodeSetting>("NodeSetting").field("brakeing", &NodeSetting::brakeing);
}

void AINode::describe(cr::TypeRegistry& registry) {
    registry.component<AINode>("AINode")
        .field("nextNode", &AINode::nextNode)
        .field("previousNode", &AINode::previousNode)
        .field("nodeSetting", &AINode::nodeSetting)
        .field("GizmosColor", &AINode::GizmosColor);
}

cr::Colour AINode::drawColour() const { return nodeSetting.brakeing ? cr::Colour{1, 0, 0, 1} : GizmosColor; }

void AINode::onEditorDraw(cr::EditorDraw& draw) {
    if (cr::SceneObject* next = nextNode.get()) {
        const cr::Vec3 to = next->transform().position() - transform().position();
        // Two nodes at the same spot give no direction to look along, so the node then keeps the
        // rotation it had.
        if (glm::length(to) > 0) transform().setRotation(cr::lookRotation(to, cr::kUp));
    }
    draw.solidSphere(transform().position(), 1.0f, drawColour());
}

}  // namespace vehicles
