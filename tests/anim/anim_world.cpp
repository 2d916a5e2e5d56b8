/*
 * Prepares the process-wide state the component tests rely on, namely the log, the type registry
 * and the asset roots, which must be in place before AnimWorld::load reads a scene.
 */
#include "tests/anim/anim_world.h"

#include "engine/anim/animation_types.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace cr::test {

std::string assetDir() { return std::string(CR_ANIM_TEST_DATA) + "/assets"; }

void setUpAnimationTypes() {
    installLog(true);
    registerAnimationTypes();
    TypeRegistry::instance()
        .component<AnimProbe>("AnimProbe")
        .op("Footstep", &AnimProbe::Footstep)
        .op("Land", &AnimProbe::Land)
        .op("JumpStarted", &AnimProbe::JumpStarted);
    Assets::instance().setRoots({assetDir()});
}

void AnimWorld::load(const std::string& assetPath) {
    // The failure is not fatal, so the test runs on after a failed load.
    if (std::string err = loadFile(assetPath); !err.empty()) ADD_FAILURE() << err;
}

}  // namespace cr::test
