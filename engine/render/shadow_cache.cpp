/*
 * Decides whether a shadow map drawn in an earlier frame can serve again. A caller first asks
 * whether the kept box still fits the view and sun, then whether its standing casters differ in a
 * way the view could show, and after drawing a new map records what it was drawn with. Casters are
 * compared by a hash of mesh, sidedness and world matrix, in lists sorted by that key. The class
 * holds only this record, not the map texture.
 */
#include "engine/render/shadow_cache.h"

#include "engine/render/frustum.h"
#include "engine/render/material.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace cr {

namespace {

// Spreads a small change in the input over all 64 bits. Each step can be undone, so different
// inputs give different results.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Avoids dividing by zero: a zero vector gives `fallback`.
glm::vec3 unitOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 0 ? v / len : fallback;
}

}  // namespace

bool ShadowCache::covers(const ShadowSphere& view, const glm::vec3& sunDirection, int mapSize) const {
    if (!kept_ || mapSize != mapSize_) return false;
    const glm::vec3 dir = unitOr(sunDirection, glm::vec3(0, -1, 0));
    // Both vectors have unit length, so this allows the sun about a quarter of a degree of drift
    // before a redraw.
    if (glm::dot(dir, sun_) < 0.99999f) return false;
    // Twice as coarse as needed: the view has narrowed (a zoom, a nearer shadow distance).
    if (box_.radius > 2.0f * boxFor(view).radius) return false;
    // The kept box's own axes (as fitSunShadowAround lays them): across the sun twice, and along it.
    const glm::vec3 up0 = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(up0, dir));
    const glm::vec3 up = glm::cross(dir, right);
    const glm::vec3 d = view.centre - box_.centre;
    // The largest offset along any one axis, because the kept volume is a box and not a ball. A
    // view of radius 10 kept in a box of radius 25 may drift 15 along each axis at once.
    const float off = std::max({std::abs(glm::dot(d, right)), std::abs(glm::dot(d, up)), std::abs(glm::dot(d, dir))});
    return off + view.radius <= box_.radius;
}

// Sweeps along the kept sun direction, the one the map was drawn with. It has meaning only while a
// map is kept, so covers() comes first.
bool ShadowCache::castersChanged(const std::vector<KeptCaster>& now, const Frustum& viewSlice, float reach) const {
    const glm::vec3 dir = sun_;
    return keptCastersDiffer(casters_, now, [&](const KeptCaster& c) {
        return viewSlice.intersectsSweptSphere(c.centre, c.radius, dir, reach);
    });
}

// `casters` must already be sorted by key, since castersChanged() later walks the list in that
// order.
void ShadowCache::keep(const ShadowSphere& box, const ShadowFit& fit, const glm::vec3& sunDirection, int mapSize,
                       std::vector<KeptCaster> casters) {
    kept_ = true;
    box_ = box;
    fit_ = fit;
    sun_ = unitOr(sunDirection, glm::vec3(0, -1, 0));
    mapSize_ = mapSize;
    casters_ = std::move(casters);
}

std::uint64_t casterKey(const DrawItem& item, const Mesh* mesh) {
    // Hashes the mesh's address, so keys hold only within one run and while the mesh stays where
    // it is.
    std::uint64_t h = mix(reinterpret_cast<std::uintptr_t>(mesh));
    h = mix(h ^ (item.material && item.material->doubleSided ? 1u : 0u));
    const float* m = glm::value_ptr(item.world);
    for (int k = 0; k < 16; k += 2) {
        std::uint32_t a, b;
        // Takes the floats' exact bits, two to a step, so the slightest movement changes the input
        // to the hash.
        std::memcpy(&a, m + k, 4);
        std::memcpy(&b, m + k + 1, 4);
        h = mix(h ^ ((static_cast<std::uint64_t>(a) << 32) | b));
    }
    return h;
}

// Walks both sorted lists together, as in a merge. Kept keys {3,7} against {3,9}: 3 pairs off, 7
// is tested as gone, then 9 as come. Equal keys pair off one to one, so a surplus duplicate counts
// as a difference. An unsorted list would give false differences.
bool keptCastersDiffer(const std::vector<KeptCaster>& kept, const std::vector<KeptCaster>& now,
                       const std::function<bool(const KeptCaster&)>& shows) {
    std::size_t i = 0, j = 0;
    while (i < kept.size() || j < now.size()) {
        if (j == now.size() || (i < kept.size() && kept[i].key < now[j].key)) {
            if (shows(kept[i])) return true;  // gone (or moved away)
            ++i;
        } else if (i == kept.size() || now[j].key < kept[i].key) {
            if (shows(now[j])) return true;  // come (or moved here)
            ++j;
        } else {
            ++i, ++j;
        }
    }
    return false;
}

}  // namespace cr
