// Feeds arbitrary bytes to the scene-file loader with every type of the game registered (race,
// front end, ads, physics, navigation, animation, rendering, UI): it must report errors, never
// crash, leak or hang.
#include "app/register_types.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_common.h"

namespace {

bool setUp() {
    cr::fuzz::quietStart();
    cr::registerAllTypes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    (void)ready;
    cr::World world;
    try {
        auto doc = std::make_shared<const cr::JsonDoc>(cr::JsonDoc::parse(cr::fuzz::text(data, size), "fuzz.json"));
        auto staged = cr::SceneLoader::build(world, doc);
        cr::SceneLoader::commit(world, staged);
        // Tear the scene down the way a scene switch does.
        world.unloadScene();
    } catch (const cr::FileError&) {
        // The expected outcome for most inputs.
    }
    return 0;
}
