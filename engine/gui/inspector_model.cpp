/*
 * Flattens the scene tree into rows and a component's reflected fields into JSON values, and
 * carries edits the other way. Text typed for a field goes through inspectorParse() to become
 * JSON, then through inspectorEdit(), which finds the field, refuses private ones and leaves the
 * conversion to writeField(). Errors travel as strings, and an empty one means success.
 */
#include "engine/gui/inspector_model.h"

#include "engine/assets/json_doc.h"

#include <charconv>

namespace cr {

namespace {

void addRows(SceneObject& o, int depth, std::vector<InspectorTreeRow>& out) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o.alive() || !o.isLive()) return;
    InspectorTreeRow row;
    row.object = Ref<SceneObject>(&o);
    row.name = o.name();
    row.depth = depth;
    row.activeSelf = o.activeSelf();
    row.activeInHierarchy = o.activeInHierarchy();
    row.hasChildren = o.transform().childCount() > 0;
    // The parent goes in before its children; the inspector's drawTree() relies on this order to
    // rebuild the nesting.
    out.push_back(std::move(row));
    for (Transform* t : o.transform().children()) addRows(t->object(), depth + 1, out);
}

}  // namespace

std::vector<InspectorTreeRow> inspectorTree(const World& world) {
    std::vector<InspectorTreeRow> out;
    for (SceneObject* root : world.roots()) addRows(*root, 0, out);
    return out;
}

std::vector<InspectorField> inspectorFields(const Component& c) {
    std::vector<InspectorField> out;
    const TypeInfo* t = c.typeInfo();
    if (!t) return out;
    for (const FieldInfo* f : t->allFields()) {
        InspectorField row;
        row.name = f->name;
        row.kind = f->kind;
        row.detail = f->detail;
        row.editable = !f->isPrivate;
        row.value = f->save(static_cast<const void*>(&c));
        out.push_back(std::move(row));
    }
    return out;
}

std::string inspectorEdit(Component& c, const std::string& field, const nlohmann::json& value) {
    const TypeInfo* t = c.typeInfo();
    const FieldInfo* f = t ? t->field(field) : nullptr;
    if (!f) return "no field " + field;
    if (f->isPrivate) return "field \"" + field + "\" is working state";
    return writeField(c, field, value);
}

std::string inspectorText(const InspectorField& f) {
    if (f.value.is_string()) return f.value.get<std::string>();
    // Null shows as an empty line, which inspectorParse() turns back into null for references and
    // enums.
    if (f.value.is_null()) return {};
    return f.value.dump();
}

std::string inspectorParse(const InspectorField& f, const std::string& text, nlohmann::json& out) {
    // Text fields, enum names and references by path are typed bare; the rest is JSON.
    const bool bare = f.kind == FieldKind::String || f.kind == FieldKind::Enum || f.kind == FieldKind::ObjectRef ||
                      f.kind == FieldKind::ComponentRef || f.kind == FieldKind::AssetRef || f.kind == FieldKind::TemplateRef;
    if (bare) {
        // For a String, empty text is a value of its own, so it is not turned into null.
        if ((f.kind != FieldKind::String) && text.empty()) out = nullptr;
        else {
            // An enum may be given by number.
            int n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // The number must use up the whole text: "3" becomes 3, while "3d" stops at the d and
            // stays a name.
            if (f.kind == FieldKind::Enum && ec == std::errc() && end == text.data() + text.size()) out = n;
            else out = text;
        }
        return {};
    }
    try {
        // Assigned only after parsing succeeds, so out keeps its old value on an error.
        out = JsonDoc::parse(text, "<inspector>").root();
    } catch (const FileError&) {
        return "not a value: " + text;
    }
    return {};
}

}  // namespace cr
