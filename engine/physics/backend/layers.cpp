#include "engine/physics/backend/layers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace cr::phys {

namespace {

const std::string kNoName;

bool inRange(int layer) { return layer >= 0 && layer < kLayerCount; }

// nlohmann reports syntax errors by byte offset; people read files by line and column.
std::string lineColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A pair entry names a layer either by its name or by its number.
int resolveLayer(const LayerTable& table, const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        return (n >= 0 && n < kLayerCount) ? static_cast<int>(n) : -1;
    }
    if (v.is_string()) return table.layerOf(v.get<std::string>());
    return -1;
}

}  // namespace

LayerTable::LayerTable() {
    masks_.fill(kAllLayers);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

LayerTable LayerTable::defaults() {
    LayerTable t;
    t.names_[8] = "Player";
    t.names_[9] = "Enemy";
    t.names_[10] = "Ground";
    return t;
}

std::optional<LayerTable> LayerTable::parse(std::string_view text, std::string_view sourceName,
                                            std::string* error) {
    const std::string src(sourceName);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() carries the library's own prefix; keep only its explanation.
        std::string what = e.what();
        const auto cut = what.find(": ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        fail(error, src + ":" + lineColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        fail(error, src + ": the file must hold an object");
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "layers" && it.key() != "noCollision") {
            fail(error, src + ": /" + it.key() + ": unknown field");
            return std::nullopt;
        }
    }

    LayerTable table;
    if (doc.contains("layers")) {
        // A file that lists layers names all of them; the rest are unnamed.
        table.names_.fill(std::string());
        const auto& layers = doc["layers"];
        if (!layers.is_array() || layers.size() > kLayerCount) {
            fail(error, src + ": /layers: must be an array of at most 32 names");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string where = src + ": /layers/" + std::to_string(i) + ": ";
            if (!layers[i].is_string()) {
                fail(error, where + "a layer name must be a string");
                return std::nullopt;
            }
            std::string name = layers[i].get<std::string>();
            if (!name.empty() && table.layerOf(name) >= 0) {
                fail(error, where + "layer name '" + name + "' is used twice");
                return std::nullopt;
            }
            table.names_[i] = std::move(name);
        }
    }
    if (doc.contains("noCollision")) {
        const auto& pairs = doc["noCollision"];
        if (!pairs.is_array()) {
            fail(error, src + ": /noCollision: must be an array of layer pairs");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string where = src + ": /noCollision/" + std::to_string(i) + ": ";
            const auto& p = pairs[i];
            if (!p.is_array() || p.size() != 2) {
                fail(error, where + "a pair must be an array of two layers");
                return std::nullopt;
            }
            const int a = resolveLayer(table, p[0]);
            const int b = resolveLayer(table, p[1]);
            if (a < 0 || b < 0) {
                fail(error, where + "unknown layer " + (a < 0 ? p[0].dump() : p[1].dump()));
                return std::nullopt;
            }
            table.setCollides(a, b, false);
        }
    }
    return table;
}

std::optional<LayerTable> LayerTable::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, path + ": cannot open the file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

const std::string& LayerTable::name(int layer) const {
    return inRange(layer) ? names_[layer] : kNoName;
}

void LayerTable::setName(int layer, std::string name) {
    if (inRange(layer)) names_[layer] = std::move(name);
}

int LayerTable::layerOf(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

std::uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    for (auto n : names) m |= layerBit(layerOf(n));
    return m;
}

bool LayerTable::collides(int a, int b) const {
    return inRange(a) && inRange(b) && (masks_[a] & layerBit(b)) != 0;
}

void LayerTable::setCollides(int a, int b, bool collide) {
    if (!inRange(a) || !inRange(b)) return;
    // The matrix is symmetric: a pair either collides or not, whichever side asks.
    if (collide) {
        masks_[a] |= layerBit(b);
        masks_[b] |= layerBit(a);
    } else {
        masks_[a] &= ~layerBit(b);
        masks_[b] &= ~layerBit(a);
    }
}

std::uint32_t LayerTable::collisionMask(int layer) const {
    return inRange(layer) ? masks_[layer] : 0u;
}

}  // namespace cr::phys
