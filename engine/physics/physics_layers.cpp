#include "engine/physics/physics_layers.h"

#include "engine/assets/assets.h"
#include "engine/physics/physics_system.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace cr {

namespace {

std::optional<phys::LayerTable>& table() {
    static std::optional<phys::LayerTable> t;
    return t;
}

void publish(const phys::LayerTable& t) {
    table() = t;
    for (PhysicsSystem* s : PhysicsSystem::all()) s->backend().setLayers(t);
}

}  // namespace

std::string loadPhysicsLayers(const std::string& assetPath) {
    const auto file = Assets::instance().resolve(assetPath);
    if (file.empty()) {
        std::string err = assetPath + ": no such asset";
        spdlog::error("physics layers: {}", err);
        return err;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string err = assetPath + ": cannot open the file";
        spdlog::error("physics layers: {}", err);
        return err;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Messages name the asset path, as every other content error does.
    std::string err;
    auto loaded = phys::LayerTable::parse(text.str(), assetPath, &err);
    if (!loaded) {
        spdlog::error("{}", err);
        return err;
    }
    publish(*loaded);
    return {};
}

const phys::LayerTable& physicsLayers() {
    if (!table()) {
        // The shipped file, when the asset roots have it; a game started without it (tests,
        // tools) filters with the same table built in.
        table() = phys::LayerTable::defaults();
        if (!Assets::instance().resolve("physics.json").empty()) loadPhysicsLayers("physics.json");
    }
    return *table();
}

void setPhysicsLayers(const phys::LayerTable& t) { publish(t); }

}  // namespace cr
