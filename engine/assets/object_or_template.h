#pragma once
// A field that names either an object of the same file or a template, for behaviours that spawn a
// copy of a template or act on a scene object with one and the same setting:
//
//   "targetObject": "gate"                               an object of this file, by id
//   "targetObject": {"template": "templates/chest.json"} a template, instantiated when spawned
//
// Spawning either makes a new object the same way: a template is instantiated, an object of the
// scene is copied as it is now (engine/core/object_copy.h), so a scene can keep a hidden model
// object to stamp out.
#include "engine/assets/field_codecs.h"

#include <optional>

namespace cr {

struct ObjectOrTemplate {
    Ref<SceneObject> object;
    TemplateRef tpl;

    bool isTemplate() const { return static_cast<bool>(tpl); }
    /// Names something that still exists: a live object or a loaded template.
    bool isSet() const { return isTemplate() || static_cast<bool>(object); }
};

/// A new object from `what` at `position` and `rotation` (world space): the template instantiated
/// (none when it could not be built; the loader logs why), or the live object copied with its
/// subtree. Throws MissingReference naming `field` when `what` names nothing that exists any more
/// (no template, and an object that is none or no longer live), so the callback that spawns ends
/// with the scene error logged and nothing made.
Ref<SceneObject> spawnObjectOrTemplate(World& world, const ObjectOrTemplate& what, const Vec3& position,
                                       const Quat& rotation, const char* field);

template <> struct FieldCodec<ObjectOrTemplate> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static std::string detail() { return "SceneObject or template"; }
    static void load(ObjectOrTemplate& v, const JsonNode& n, LoadContext& ctx) {
        v = {};
        if (!n->is_object()) {
            v.object = Ref<SceneObject>(detail::loadObjectRef(n, ctx));
            return;
        }
        if (n->size() != 1 || !n.has("template")) n.fail("expected an object id or {\"template\": path}");
        const JsonNode path = n.child("template");
        v.tpl.path = path.asString();
        v.tpl.doc = detail::loadTemplate(path);
    }
    static nlohmann::json save(const ObjectOrTemplate& v) {
        if (v.isTemplate()) return {{"template", v.tpl.path}};
        return detail::saveObjectRef(v.object.get());
    }
};

}  // namespace cr
