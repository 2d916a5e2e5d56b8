/*
 * Sets up physics scenes for component tests and drives them in fixed frames. Constructing a
 * PhysicsScene registers the component types, after which a test loads a scene or builds objects
 * in the same world. Nothing here steps the simulation except tick, so objects can be fully set up
 * before the first step.
 */
#include "component_support.h"

#include "engine/assets/field_codecs.h"
#include "engine/physics/register_physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace cr::physc {

int TriggerProbe::count(const std::string& line) const {
    // Whole lines must match, so "entry Box" does not count "entry Box2".
    return static_cast<int>(std::count(events.begin(), events.end(), line));
}

void PushOnStart::onStart() { object().require<Rigidbody>().addForce(force, mode); }

void registerTestTypes() {
    registerPhysicsTypes();
    TypeRegistry::instance().component<TriggerProbe>("TriggerProbe");
    // Only force is registered as a field; mode keeps its default unless code sets it.
    TypeRegistry::instance().component<PushOnStart>("PushOnStart").field("force", &PushOnStart::force);
}

PhysicsScene::PhysicsScene() { registerTestTypes(); }

std::string PhysicsScene::load(const std::string& assetPath) { return host.loadFile(assetPath); }

std::string PhysicsScene::loadText(const std::string& text) { return host.loadJson(text, "scene.json"); }

SceneObject& PhysicsScene::object(const std::string& path) {
    SceneObject* o = world.findByPath(path);
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        // The throw stops the test here, since a reference cannot stand for a missing object.
        throw std::runtime_error("no object " + path);
    }
    return *o;
}

void PhysicsScene::tick(int frames) {
    for (int i = 0; i < frames; ++i) world.tick(kFrame);
}

SceneObject& PhysicsScene::floor(float top) {
    // The box is 1 thick, so a top at 2 needs its centre at 1.5.
    SceneObject& o = staticBox("Floor", {0, top - 0.5f, 0}, {100, 1, 100});
    return o;
}

SceneObject& PhysicsScene::staticBox(const std::string& name, const Vec3& position, const Vec3& size,
                                     const Quat& rotation) {
    SceneObject& o = world.createObject(name);
    o.transform().setPositionAndRotation(position, rotation);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

SceneObject& PhysicsScene::boxBody(const std::string& name, const Vec3& position, float size, float mass) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    // The body comes first, so it is already there when the collider is added.
    o.addComponent<Rigidbody>().setMass(mass);
    o.addComponent<BoxCollider>().setSize(Vec3(size));
    return o;
}

SceneObject& PhysicsScene::triggerBox(const std::string& name, const Vec3& position, const Vec3& size) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    o.addComponent<TriggerProbe>();
    return o;
}

}  // namespace cr::physc
