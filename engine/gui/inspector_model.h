#pragma once
// What the debug inspector shows and changes, apart from how it is drawn: the scene tree of a
// world, the reflected fields of a component as JSON values, and edits written back through the
// type registry (so an edit follows the same rules as a scene file).
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cr {

struct InspectorTreeRow {
    Ref<SceneObject> object;
    std::string name;
    /// 0 for a root.
    int depth = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool hasChildren = false;
};

/// Every live object of the world, depth first (roots in creation order, children in order).
std::vector<InspectorTreeRow> inspectorTree(const World& world);

struct InspectorField {
    std::string name;
    FieldKind kind = FieldKind::Int;
    /// Element, enum, record or asset type name.
    std::string detail;
    /// Working state is shown but not edited.
    bool editable = true;
    nlohmann::json value;
};

/// The component's reflected fields, bases first; empty for an unregistered type.
std::vector<InspectorField> inspectorFields(const Component& c);

/// Sets one field from a JSON value as a scene file would; returns the error, empty on success.
/// Working state (private fields) is refused.
std::string inspectorEdit(Component& c, const std::string& field, const nlohmann::json& value);

/// A field value as one line of text for editing, and back. Strings show bare; everything else as
/// JSON. Returns the error of text that is not a value, empty on success.
std::string inspectorText(const InspectorField& f);
std::string inspectorParse(const InspectorField& f, const std::string& text, nlohmann::json& out);

}  // namespace cr
