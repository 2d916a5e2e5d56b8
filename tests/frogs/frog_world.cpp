/*
 * Sets up the world the frog tests run in: the constructor registers the component types that
 * scene JSON names, so they are known before load reads a scene, and free helpers build a floor
 * and read a trigger.
 */
#include "frog_world.h"

#include "engine/anim/animation_types.h"
#include "engine/anim/animator_component.h"
#include "engine/assets/core_types.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "frogs/register_frogs.h"
#include "kits/touch/register_touch.h"

#include <gtest/gtest.h>

namespace frogtest {

using namespace cr;

FrogWorld::FrogWorld()
    : WorldHost({.systems = test::kHostInput | test::kHostPhysics | test::kHostAnimation,
                 .assetRoots = {CR_ASSET_DIR, CR_GENERATED_ASSET_DIR}}) {
    registerCoreTypes();
    registerUiTypes();
    registerTouchTypes();
    registerPhysicsTypes();
    registerAnimationTypes();
    frogs::registerFrogTypes();
}

// The failure is non-fatal, so the calling test runs on after it.
void FrogWorld::load(const std::string& objectsJson) {
    if (std::string err = loadJson("{\"objects\": " + objectsJson + "}", "frogs.json"); !err.empty()) ADD_FAILURE() << err;
}

// The slab is a child 0.5 below the turned parent, so its top passes through the world origin at
// every roll.
std::string floorJson(float roll) {
    return R"({"name": "Floor", "rotation": [0, 0, )" + std::to_string(roll) +
           R"(], "children": [{"name": "Slab", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]}]})";
}

bool triggerSet(Animator& animator, const std::string& name) {
    auto r = animator.machine()->isTriggerSet(name);
    return r.ok() && *r;
}

}  // namespace frogtest
