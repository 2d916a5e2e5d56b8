#pragma once
// The path of a vehicle track: its direct children are the nodes. The authoring pass names them
// "1", "2", ... in child order, gives each an AINode in the path's colour and links each to its
// neighbours by name; it draws the path's lines in the debug view. Links are only ever set, never
// cleared, and a child that only gets its number later in a pass is linked on the next one, so a
// path named out of order is complete after two passes. Node "1" gets no previous node and the
// last node no next node: a closed circuit's scene sets those two links.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace cr {
class TypeRegistry;
}

namespace vehicles {

class AIPath final : public cr::Behaviour {
public:
    /// Colour of the path's lines and of every node.
    cr::Colour pathColor{1, 0.5f, 0, 1};

    /// One authoring pass over the children (also run by the debug view every frame it is on).
    void onEditorDraw(cr::EditorDraw&) override;

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace vehicles
