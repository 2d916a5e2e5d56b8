// Feeds arbitrary bytes to the scene-file loader: it must report errors, never crash, leak or hang.
#include "engine/assets/core_types.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool setUp() {
    cr::installLog(true);
    spdlog::set_level(spdlog::level::off);
    cr::registerCoreTypes();
    cr::Assets::instance().setRoots({CR_ASSET_DIR, std::string(CR_TEST_FIXTURES) + "/core"});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    cr::World world;
    try {
        auto doc = std::make_shared<const cr::JsonDoc>(cr::JsonDoc::parse(text, "fuzz.json"));
        auto staged = cr::SceneLoader::build(world, doc);
        cr::SceneLoader::commit(world, staged);
        // Tear the scene down the way a scene switch does.
        world.unloadScene();
    } catch (const cr::FileError&) {
        // The expected outcome for most inputs.
    }
    return 0;
}
