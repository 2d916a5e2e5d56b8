/*
 * Keeps the layer names and a 32 by 32 collision matrix, stored as one bit mask per layer, and
 * answers lookups on both. Edits to the matrix write both halves of a pair, so a query from either
 * side gives the same answer. Layer numbers are range-checked on the way in, so a bad one reads as
 * unnamed and colliding with nothing.
 */
#include "engine/physics/backend/layers.h"

namespace cr::phys {

namespace {

// name() returns a reference, so its empty answer has to outlive the call.
const std::string kNoName;

bool inRange(int layer) { return layer >= 0 && layer < kLayerCount; }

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
    // Leaves and needles: solid only to cameras that keep out of trees; nothing collides with them.
    t.names_[11] = "Foliage";
    for (int layer : {0, 1, 2, 4, 5, 8, 9, 10, 11}) t.setCollides(11, layer, false);
    return t;
}

const std::string& LayerTable::name(int layer) const {
    return inRange(layer) ? names_[layer] : kNoName;
}

void LayerTable::setName(int layer, std::string name) {
    if (inRange(layer)) names_[layer] = std::move(name);
}

int LayerTable::layerOf(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this an empty name would match the first of
    // them, layer 3 in a fresh table.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names_[i] == name) return i;
    }
    return -1;
}

std::uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    // An unknown name gives -1, and layerBit(-1) is 0, so the mask stays as it was. "Water" and
    // "UI" in a fresh table give bits 4 and 5, 0x30.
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
