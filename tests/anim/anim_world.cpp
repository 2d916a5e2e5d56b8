#include "tests/anim/anim_world.h"

#include "engine/anim/animation_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_loader.h"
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
    try {
        auto doc = std::make_shared<const JsonDoc>(JsonDoc::load(assetDir() + "/" + assetPath, assetPath));
        auto staged = SceneLoader::build(world, doc);
        SceneLoader::commit(world, staged);
    } catch (const FileError& e) {
        FAIL() << e.what();
    }
}

void AnimWorld::run(int n, double dt) {
    for (int i = 0; i < n; ++i) world.tick(dt);
}

SceneObject& AnimWorld::at(const std::string& path) {
    SceneObject* o = world.findByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace cr::test
