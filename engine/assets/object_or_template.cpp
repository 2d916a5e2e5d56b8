#include "engine/assets/object_or_template.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/object_copy.h"
#include "engine/core/scene_error.h"
#include "engine/core/scene_object.h"

#include <string>

namespace cr {

Ref<SceneObject> spawnObjectOrTemplate(World& world, const ObjectOrTemplate& what, const Vec3& position,
                                       const Quat& rotation, const char* field) {
    // A template that fails to build has said why in the log already; its none is returned as is.
    if (what.isTemplate()) return SceneLoader::instantiate(world, what.tpl, position, rotation);
    SceneObject* original = what.object.get();
    if (!original) throw MissingReference(std::string(field) + " names no template or object to spawn");
    Ref<SceneObject> made = instantiateCopy(world, *original, position, rotation);
    if (!made) throw MissingReference(std::string(field) + " object '" + original->name() + "' is not live to copy");
    return made;
}

}  // namespace cr
