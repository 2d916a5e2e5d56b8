/*
 * Enters the core's component types in the type registry, each with the names by which its members
 * are reached. Those names are what field loading matches keys against, so renaming one here
 * breaks content that uses it.
 */
#include "engine/assets/core_types.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/diagnostics.h"
#include "engine/core/transform.h"

namespace cr {

void registerCoreTypes() {
    auto& r = TypeRegistry::instance();
    // These go through getter and setter pairs instead of member pointers, so setting a value by
    // name runs the same setter as code does.
    r.component<Transform>("Transform")
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .property("localRotation", &Transform::localRotation, &Transform::setLocalRotation)
        .property("localScale", &Transform::localScale, &Transform::setLocalScale)
        .property("position", &Transform::position, &Transform::setPosition);
    r.component<FaultInjector>("FaultInjector")
        .field("failAtFrame", &FaultInjector::failAtFrame)
        .field("sceneErrorAtFrame", &FaultInjector::sceneErrorAtFrame)
        .privateField("frames", &FaultInjector::frames);
    r.component<EditorDrawSample>("EditorDrawSample")
        .field("length", &EditorDrawSample::length)
        .field("radius", &EditorDrawSample::radius)
        .field("lineColour", &EditorDrawSample::lineColour)
        .field("wireColour", &EditorDrawSample::wireColour)
        .field("solidColour", &EditorDrawSample::solidColour)
        .privateField("draws", &EditorDrawSample::draws);
}

}  // namespace cr
