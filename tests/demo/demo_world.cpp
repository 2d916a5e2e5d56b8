/*
 * Loads the effects scene in the constructor and keeps the Demo found there, which demo() hands
 * out. Tests then step frames or tap keys, and played() reads the clip names back from the audio
 * device.
 */
#include "tests/demo/demo_world.h"

#include "app/register_types.h"
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

namespace demo::test {

EffectsWorld::EffectsWorld()
    : WorldHost({.systems = cr::test::kHostInput | cr::test::kHostRender,
                 .assetRoots = {CR_ASSET_DIR, CR_GENERATED_ASSET_DIR},
                 .clearAssetCache = true}) {
    cr::registerAllTypes();
    // The audio device is one shared instance, so clips from an earlier test would otherwise
    // appear in played().
    cr::AudioDevice::instance().clearHistory();
    EXPECT_EQ(loadFile(std::string(CR_ASSET_DIR) + "/scenes/effects.json"), "");
    if (cr::SceneObject* o = world().find("Demo")) demo_ = o->getComponent<Demo>();
    if (!demo_) ADD_FAILURE() << "no Demo in the effects scene";
}

void EffectsWorld::tap(const std::string& key, double dt) {
    input().hold(key);
    frame(dt);
    input().release(key);
    frame(dt);
}

std::vector<std::string> EffectsWorld::played() const {
    std::vector<std::string> out;
    for (const auto& p : cr::AudioDevice::instance().history()) out.push_back(p.clip);
    return out;
}

}  // namespace demo::test
