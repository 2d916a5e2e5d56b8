/*
 * Copies a live object tree in passes over one list of original and copy pairs. copyTree first
 * builds the bare objects in staging; components are then created, their public fields copied and
 * the references in them remapped, and the root is posed before the world commits the lot. The
 * order matters: a reference may point at an object or component later in the tree, so the whole
 * map from originals to copies must be filled before remapping starts, and fields must be complete
 * before the commit runs the hooks.
 */
#include "engine/core/object_copy.h"

#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

#include <spdlog/spdlog.h>

#include <unordered_map>
#include <vector>

namespace cr {

namespace {

struct Pair {
    SceneObject* from;
    SceneObject* to;
};

void copyTree(World& world, SceneObject& from, Transform* parent, std::vector<Pair>& out) {
    SceneObject& to = world.createStaging(from.name());
    if (parent) to.transform().setParent(parent, false);
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.setActive(from.activeSelf());
    to.transform().setLocalPose(from.transform().localPosition(), from.transform().localRotation(),
                                from.transform().localScale());
    // Added before its children, so the list runs parents first and its front is the copy's root.
    out.push_back({&from, &to});
    for (Transform* child : from.transform().children()) copyTree(world, child->object(), &to.transform(), out);
}

}  // namespace

Ref<SceneObject> instantiateCopy(World& world, SceneObject& original, std::optional<Vec3> position,
                                 std::optional<Quat> rotation, Transform* parent) {
    if (!original.alive() || !original.isLive() || original.isBeingDestroyed()) {
        spdlog::error("instantiateCopy: '{}' is not a live object", original.name());
        return {};
    }
    // value_or falls back separately for each, so a caller may give a position alone and keep the
    // original's rotation.
    const Vec3 worldPosition = position.value_or(original.transform().position());
    const Quat worldRotation = rotation.value_or(original.transform().rotation());

    std::vector<Pair> pairs;
    copyTree(world, original, parent, pairs);

    // Components, in the original's order, and where each original object and component went.
    std::unordered_map<Object*, Object*> moved;
    struct Made {
        Component* from;
        Component* to;
        const TypeInfo* type;
    };
    std::vector<Made> made;
    for (const Pair& p : pairs) {
        moved[p.from] = p.to;
        moved[&p.from->transform()] = &p.to->transform();
        for (const auto& c : p.from->components()) {
            // Each staged object already has a transform, and copyTree has set its pose.
            if (c.get() == &p.from->transform()) continue;
            // A component left out gets no entry in `moved`, so references to it in the copy still
            // point at the original's component.
            const TypeInfo* type = c->typeInfo();
            if (!type || !type->create) {
                spdlog::warn("instantiateCopy: {} on '{}' has no registered type; the copy goes without it",
                             c->typeName(), p.from->name());
                continue;
            }
            Component& copy = p.to->addComponent(type->create());
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour&>(copy).setEnabled(b->enabled());
            moved[c.get()] = &copy;
            made.push_back({c.get(), &copy, type});
        }
    }
    // Private fields are skipped and keep what the new component's constructor gave them. The
    // field functions take void pointers that must come from a Component pointer, as these do.
    for (const Made& m : made)
        for (const FieldInfo* f : m.type->allFields())
            if (!f->isPrivate && f->copy) f->copy(m.to, m.from);
    // If A has child B, a reference in A's copy to B becomes one to B's copy; a reference to some
    // C outside the tree finds no entry and comes back unchanged.
    const RefRemap remap = [&](Object* o) -> Object* {
        auto it = moved.find(o);
        return it == moved.end() ? o : it->second;
    };
    for (const Made& m : made)
        for (const FieldInfo* f : m.type->allFields())
            if (!f->isPrivate && f->remap) f->remap(m.to, remap);

    SceneObject& root = *pairs.front().to;
    // Replaces the local position and rotation copied for the root, now that it sits under its new
    // parent; the local scale stays.
    root.transform().setPositionAndRotation(worldPosition, worldRotation);
    std::vector<SceneObject*> objects;
    objects.reserve(pairs.size());
    for (const Pair& p : pairs) objects.push_back(p.to);
    world.commit(objects);
    return Ref<SceneObject>(root);
}

}  // namespace cr
