/*
 * Holds the process-wide layer table in a function-local static and hands copies of it to the
 * backends of the live physics systems. JSON content goes through readPhysicsLayers, which throws
 * FileError at bad values; parsePhysicsLayers and loadPhysicsLayers catch that and turn it into
 * text. A replacement goes through publish, which stores the table and pushes it to systems that
 * already exist, while a system built later reads it through physicsLayers.
 */
#include "engine/physics/physics_layers.h"

#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"
#include "engine/physics/physics_system.h"

#include <spdlog/spdlog.h>

#include <optional>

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

// A pair entry names a layer either by its name or by its number.
int resolveLayer(const phys::LayerTable& table, const JsonNode& v) {
    if (v->is_number()) {
        const int n = v.asInt();
        // With 32 layers, 31 is the last number accepted; 32 and -5 both give -1, the result
        // callers test for.
        return n >= 0 && n < phys::kLayerCount ? n : -1;
    }
    if (v->is_string()) return table.layerOf(v.asString());
    return -1;
}

}  // namespace

phys::LayerTable readPhysicsLayers(const JsonDoc& doc) {
    const JsonNode top(doc);
    if (!top->is_object()) top.fail("the file must hold an object");
    for (auto it = top->begin(); it != top->end(); ++it) {
        if (it.key() != "layers" && it.key() != "noCollision")
            top.child(it.key()).failKey("unknown field \"" + it.key() + "\" (layers, noCollision)");
    }

    phys::LayerTable table;
    if (top.has("layers")) {
        // A file that lists layers names all of them; the rest are unnamed.
        for (int i = 0; i < phys::kLayerCount; ++i) table.setName(i, {});
        const JsonNode layers = top.child("layers");
        if (!layers->is_array() || layers->size() > static_cast<std::size_t>(phys::kLayerCount))
            layers.fail("must be an array of at most 32 names");
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const JsonNode n = layers.at(i);
            if (!n->is_string()) n.fail("a layer name must be a string");
            std::string name = n.asString();
            // Only empty names may repeat. The check relies on the clearing loop above: without
            // it, a built-in name not yet overwritten would count as a duplicate.
            if (!name.empty() && table.layerOf(name) >= 0) n.fail("layer name '" + name + "' is used twice");
            table.setName(static_cast<int>(i), std::move(name));
        }
    }
    if (top.has("noCollision")) {
        const JsonNode pairs = top.child("noCollision");
        if (!pairs->is_array()) pairs.fail("must be an array of layer pairs");
        for (std::size_t i = 0; i < pairs->size(); ++i) {
            const JsonNode p = pairs.at(i);
            if (!p->is_array() || p->size() != 2) p.fail("a pair must be an array of two layers");
            for (std::size_t k = 0; k < 2; ++k)
                if (resolveLayer(table, p.at(k)) < 0) p.at(k).fail("unknown layer " + p.at(k)->dump());
            // Names were read before pairs, whatever the order of the keys in the file, and both
            // ends were checked just above, so no -1 reaches setCollides.
            table.setCollides(resolveLayer(table, p.at(0)), resolveLayer(table, p.at(1)), false);
        }
    }
    return table;
}

std::optional<phys::LayerTable> parsePhysicsLayers(const std::string& text, const std::string& source,
                                                   std::string* error) {
    try {
        return readPhysicsLayers(JsonDoc::parse(text, source));
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string loadPhysicsLayers(const std::string& assetPath) {
    const auto file = Assets::instance().resolve(assetPath);
    if (file.empty()) {
        std::string err = assetPath + ": no such asset";
        spdlog::error("physics layers: {}", err);
        return err;
    }
    // Messages name the asset path, as every other content error does.
    std::optional<phys::LayerTable> loaded;
    // The whole file is read into a local table first, so an error in its last pair leaves nothing
    // half applied.
    try {
        loaded = readPhysicsLayers(JsonDoc::load(file.string(), assetPath));
    } catch (const FileError& e) {
        spdlog::error("{}", e.what());
        return e.what();
    }
    publish(*loaded);
    return {};
}

const phys::LayerTable& physicsLayers() {
    // The defaults go in before the load, so the dereference below holds even when the file is
    // bad. If setPhysicsLayers ran first, the table is already set and the file is not read here.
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
