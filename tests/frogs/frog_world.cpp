#include "frog_world.h"

#include "engine/anim/animation_system.h"
#include "engine/anim/animation_types.h"
#include "engine/anim/animator_component.h"
#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/assets/core_types.h"
#include "engine/assets/field_codecs.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "frogs/register_frogs.h"
#include "kits/touch/register_touch.h"

#include <gtest/gtest.h>

namespace frogtest {

using namespace cr;

void InputFeed::pollInput(World& world) {
    if (hook) hook(world.input(), world.time().frameCount);
}

FrogWorld::FrogWorld() {
    installLog(true);
    registerCoreTypes();
    registerUiTypes();
    registerTouchTypes();
    registerPhysicsTypes();
    registerAnimationTypes();
    frogs::registerFrogTypes();
    Assets::instance().setRoots({CR_ASSET_DIR, CR_GENERATED_ASSET_DIR});
    physics_ = std::make_unique<PhysicsSystem>();
    anim_ = std::make_unique<AnimationSystem>();
    world_ = std::make_unique<World>();
    world_->addSystem(&input_);
    world_->addSystem(physics_.get());
    world_->addSystem(anim_.get());
}

FrogWorld::~FrogWorld() {
    // The world goes first so its components leave the systems while they still exist.
    world_.reset();
}

void FrogWorld::load(const std::string& objectsJson) {
    try {
        auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse("{\"objects\": " + objectsJson + "}", "frogs.json"));
        auto staged = SceneLoader::build(*world_, doc);
        SceneLoader::commit(*world_, staged);
    } catch (const FileError& e) {
        FAIL() << e.what();
    }
}

SceneObject& FrogWorld::at(const std::string& path) {
    SceneObject* o = world_->findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

void FrogWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world_->tick(dt);
}

std::string floorJson(float roll) {
    return R"({"name": "Floor", "rotation": [0, 0, )" + std::to_string(roll) +
           R"(], "children": [{"name": "Slab", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})";
}

bool triggerSet(Animator& animator, const std::string& name) {
    auto r = animator.machine()->isTriggerSet(name);
    return r.ok() && *r;
}

}  // namespace frogtest
