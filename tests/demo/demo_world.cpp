#include "tests/demo/demo_world.h"

#include "app/register_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/platform/settings_store.h"

#include <gtest/gtest.h>

namespace demo::test {

void KeyDevice::pollInput(cr::World& w) {
    for (const char* k : {"1", "2", "3", "4", "5", "6"}) w.input().setKey(k, held.count(k) > 0);
}

EffectsWorld::EffectsWorld() {
    cr::registerAllTypes();
    cr::Assets::instance().setRoots({CR_ASSET_DIR, CR_GENERATED_ASSET_DIR});
    cr::Assets::instance().clearCache();
    cr::AudioDevice::instance().clearHistory();
    world.addSystem(&keys);
    world.addSystem(&render);
    const std::string err = world.scenes().loadNowFile(std::string(CR_ASSET_DIR) + "/scenes/effects.json");
    EXPECT_EQ(err, "");
    if (cr::SceneObject* o = world.find("Demo")) demo_ = o->getComponent<Demo>();
    if (!demo_) ADD_FAILURE() << "no Demo in the effects scene";
}

EffectsWorld::~EffectsWorld() { world.unloadScene(); }

void EffectsWorld::frame(double dt) { world.tick(dt); }

void EffectsWorld::run(double seconds, double dt) {
    for (int f = 0; f < static_cast<int>(seconds / dt + 0.5); ++f) frame(dt);
}

void EffectsWorld::tap(const std::string& key, double dt) {
    keys.held.insert(key);
    frame(dt);
    keys.held.erase(key);
    frame(dt);
}

bool EffectsWorld::until(const std::function<bool()>& done, double seconds, double dt) {
    for (int f = 0; f < static_cast<int>(seconds / dt + 0.5); ++f) {
        frame(dt);
        if (done()) return true;
    }
    return false;
}

std::vector<std::string> EffectsWorld::played() const {
    std::vector<std::string> out;
    for (const auto& p : cr::AudioDevice::instance().history()) out.push_back(p.clip);
    return out;
}

}  // namespace demo::test
