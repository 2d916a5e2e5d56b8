#pragma once
// Finding a companion behaviour by the interface the kit declares, adding it by its registered
// name when the object has none: the kit never names the scripted-event types it drives.
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"

#include <string>

namespace action {

/// The first component of `obj` that implements `I`, or a new `typeName` added to it. Throws
/// MissingReference when the type is not registered or does not implement `I`.
template <class I>
I& findOrAdd(cr::SceneObject& obj, const char* typeName) {
    for (const auto& c : obj.components())
        if (auto* p = dynamic_cast<I*>(c.get())) return *p;
    const cr::TypeInfo* type = cr::TypeRegistry::instance().find(typeName);
    if (!type || !type->create) throw cr::MissingReference(std::string("no registered type ") + typeName);
    std::unique_ptr<cr::Component> made = type->create();
    if (!dynamic_cast<I*>(made.get())) throw cr::MissingReference(std::string(typeName) + " does not serve the action kit");
    return *dynamic_cast<I*>(&obj.addComponent(std::move(made)));
}

}  // namespace action
