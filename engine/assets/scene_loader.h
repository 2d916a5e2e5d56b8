#pragma once
// Builds scene objects from scene and template files. A load either builds everything or nothing:
// any error is a FileError (`path:line:column: message`) and every object it had staged is freed
// before any callback of it ran.
#include "engine/assets/json_doc.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cr {

/// A top-level section of a scene file other than "objects" (navmesh bake settings, environment),
/// owned by the system that reads it.
struct SceneSection {
    /// Throws FileError for a bad section; called while the scene is built.
    std::function<void(const JsonNode& node)> validate;
    /// Called once the scene's objects are live.
    std::function<void(World& world, const JsonNode& node)> apply;
};

class SceneLoader {
public:
    /// The result of building a scene file into staging objects.
    struct Staged {
        std::vector<SceneObject*> objects;  // file order, parents first
        std::string name;
        std::shared_ptr<const JsonDoc> doc;
    };

    /// Parses and builds `doc` into staging objects of `world`. Throws FileError; nothing is left
    /// behind on error.
    static Staged build(World& world, std::shared_ptr<const JsonDoc> doc);
    /// Makes staged objects live and applies the file's sections.
    static void commit(World& world, const Staged& staged);

    /// Instantiates a template: its objects are live (onCreate and onEnable ran) when this returns.
    static Ref<SceneObject> instantiate(World& world, const TemplateRef& tpl, std::optional<Vec3> position = {},
                                        std::optional<Quat> rotation = {}, Transform* parent = nullptr);

    /// Reads, validates and caches a template file (by its resolved file path).
    static std::shared_ptr<const JsonDoc> loadTemplateDoc(const std::string& file, const std::string& assetPath);

    static void registerSection(const std::string& key, SceneSection section);
};

/// Shorthand used by behaviours: instantiate a template at a pose.
inline Ref<SceneObject> instantiate(World& world, const TemplateRef& tpl, const Vec3& position, const Quat& rotation) {
    return SceneLoader::instantiate(world, tpl, position, rotation);
}

}  // namespace cr
