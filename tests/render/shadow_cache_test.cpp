// When a kept shadow map still covers the view, and which caster changes make it draw again.
#include "engine/render/material.h"
#include "engine/render/shadow_cache.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

namespace cr::test {
namespace {

// Exercises the shadow cache in three steps: whether a kept map still serves a view, whether a
// change of casters matters, and how a caster gets its identity. A map is kept together with the
// box, sun and size it was drawn for, and later views are checked against that record. Casters are
// compared as two lists of keyed spheres, under a predicate that says which of them can shadow the
// view. The first two tests are tables run by one loop, and a failure prints its row's
// description.
TEST(ShadowCacheTest, AKeptMapCoversViewsInsideItsBoxWithTheSameSunAndSize) {
    const glm::vec3 sun = glm::normalize(glm::vec3(0.45f, -0.78f, 0.42f));
    const ShadowSphere view{{0, 0, 0}, 40};
    ShadowCache cache;
    EXPECT_FALSE(cache.covers(view, sun, 2048)) << "nothing kept yet";
    const ShadowSphere box = ShadowCache::boxFor(view);
    cache.keep(box, fitSunShadowAround(box, sun, 2048), sun, 2048, {});
    struct Case {
        const char* what;
        ShadowSphere view;
        glm::vec3 sun;
        int size;
        bool covers;
    };
    const float room = box.radius - view.radius;  // how far the view may travel along any box axis
    // The sun has unit length, so the two edge rows lie room - 0.1 and room + 0.1 from the first
    // view's centre and pin the limit from both sides. The narrow view is refused although it fits
    // inside the box, because a map spread over that box would give it too little detail.
    const Case cases[] = {
        {"the view it was drawn for", view, sun, 2048, true},
        {"moved a little", {{10, 0, -10}, 40}, sun, 2048, true},
        {"moved to the box's edge along the sun", {sun * (room - 0.1f), 40}, sun, 2048, true},
        {"moved past the edge along the sun", {sun * (room + 0.1f), 40}, sun, 2048, false},
        {"moved far", {{0, 0, 200}, 40}, sun, 2048, false},
        {"a view wider than the box", {{0, 0, 0}, 110}, sun, 2048, false},
        {"a view so narrow the box is too coarse", {{0, 0, 0}, 15}, sun, 2048, false},
        {"another map size", view, sun, 1024, false},
        {"the sun moved", view, glm::normalize(glm::vec3(0.5f, -0.78f, 0.42f)), 2048, false},
        {"the same sun, not of unit length", view, sun * 3.0f, 2048, true},
    };
    for (const Case& c : cases) EXPECT_EQ(cache.covers(c.view, c.sun, c.size), c.covers) << c.what;
    cache.forget();
    EXPECT_FALSE(cache.covers(view, sun, 2048));
}

// A change counts only if the caster that came or went passes the predicate: key 5 at x 100 may
// vanish unnoticed, while losing key 9 at x 10 must report a difference.
TEST(ShadowCacheTest, OnlyCastersComeOrGoneWhereTheyShowCount) {
    auto caster = [](std::uint64_t key, float x) { return KeptCaster{key, {x, 0, 0}, 1}; };
    // Casters at x < 50 can throw a shadow into the view.
    auto shows = [](const KeptCaster& c) { return c.centre.x < 50; };
    // Every list here runs in ascending key order, newcomers 3 and 7 included; write new rows the
    // same way.
    const std::vector<KeptCaster> kept = {caster(1, 0), caster(5, 100), caster(9, 10)};
    struct Case {
        const char* what;
        std::vector<KeptCaster> now;
        bool differ;
    };
    const Case cases[] = {
        {"the same", kept, false},
        {"a far one gone", {caster(1, 0), caster(9, 10)}, false},
        {"a near one gone", {caster(1, 0), caster(5, 100)}, true},
        {"a far one come", {caster(1, 0), caster(5, 100), caster(7, 120), caster(9, 10)}, false},
        {"a near one come", {caster(1, 0), caster(3, 20), caster(5, 100), caster(9, 10)}, true},
        {"all gone", {}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(keptCastersDiffer(kept, c.now, shows), c.differ) << c.what;
}

TEST(ShadowCacheTest, ACastersKeyFollowsItsPlaceAndMeshNotItsOrder) {
    Material m;
    DrawItem a;
    a.material = &m;
    a.world = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3));
    const Mesh* mesh = reinterpret_cast<const Mesh*>(&m);  // only compared, never read
    DrawItem moved = a;
    moved.world = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3.001f));
    // The right side is a copy at another address, so equal keys show that the item's own address
    // plays no part.
    EXPECT_EQ(casterKey(a, mesh), casterKey(DrawItem(a), mesh));
    EXPECT_NE(casterKey(a, mesh), casterKey(moved, mesh));
    EXPECT_NE(casterKey(a, mesh), casterKey(a, nullptr));
    Material twoSided;
    twoSided.doubleSided = true;
    DrawItem flipped = a;
    flipped.material = &twoSided;
    EXPECT_NE(casterKey(a, mesh), casterKey(flipped, mesh));
}

}  // namespace
}  // namespace cr::test
