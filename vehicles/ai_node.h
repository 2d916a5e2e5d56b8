#pragma once
// A node of a vehicle track's path: a child of the object carrying the AIPath, named "1", "2", ...
// in path order, its forward axis toward its next node. The driver steers toward nodes and tells
// which side of a node's plane the car is on along that axis.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace cr {
class TypeRegistry;
}

namespace vehicles {

/// Per-node settings.
struct NodeSetting {
    /// A car that is turning and faster than 70 brakes here.
    bool brakeing = false;

    static void describe(cr::TypeRegistry& registry);
};

class AINode final : public cr::Behaviour {
public:
    /// The following and the preceding node on the path (set by the authoring step, or the scene).
    cr::Ref<cr::SceneObject> nextNode;
    cr::Ref<cr::SceneObject> previousNode;
    NodeSetting nodeSetting;
    /// Drawing colour of the node; the path's authoring overwrites it with the path's colour.
    cr::Colour GizmosColor{1, 1, 1, 1};

    /// Turns the node toward its next node (world up as the up hint) and draws it as a sphere of
    /// radius 1: red at a braking node, else in its colour.
    void onEditorDraw(cr::EditorDraw&) override;
    /// The colour the node is drawn in.
    cr::Colour drawColour() const;

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
