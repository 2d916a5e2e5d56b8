/*
 * Checks the table of 32 physics layers: looking names up both ways, building bit masks, and the
 * matrix of which layers collide. A mask holds one bit per layer, and collisionMask(a) is the row
 * of the matrix for layer a.
 */
#include "engine/physics/backend/layers.h"

#include <gtest/gtest.h>

#include <string>

namespace cr::phys {
namespace {

TEST(PhysicsLayers, DefaultsNameTheBuiltInAndGameLayers) {
    const LayerTable t = LayerTable::defaults();
    const std::pair<int, const char*> named[] = {{0, "Default"}, {1, "TransparentFX"},
                                                 {2, "Ignore Raycast"}, {4, "Water"},
                                                 {5, "UI"}, {8, "Player"},
                                                 {9, "Enemy"}, {10, "Ground"}, {11, "Foliage"}};
    for (auto [layer, name] : named) {
        EXPECT_EQ(t.name(layer), name);
        EXPECT_EQ(t.layerOf(name), layer);
    }
    EXPECT_EQ(t.name(3), "");
    // A number outside the table gives an empty name too.
    EXPECT_EQ(t.name(40), "");
    EXPECT_EQ(t.layerOf("Nothing"), -1);
    // An empty name must not find an unnamed layer such as 3.
    EXPECT_EQ(t.layerOf(""), -1);
    // Every pair collides but the foliage with the named layers and itself: tree crowns stop only
    // the race camera's sphere casts.
    const std::uint32_t leafless = kAllLayers & ~layerMask({0, 1, 2, 4, 5, 8, 9, 10, 11});
    for (int a = 0; a < kLayerCount; ++a) {
        const bool named = a <= 2 || a == 4 || a == 5 || (a >= 8 && a <= 11);
        // Layer 8 collides with all but 11, layer 12 with all, and layer 11 only with the unnamed
        // ones.
        EXPECT_EQ(t.collisionMask(a), a == 11 ? leafless : named ? kAllLayers & ~layerBit(11) : kAllLayers) << a;
    }
    EXPECT_FALSE(t.collides(11, 8));
    EXPECT_TRUE(t.collides(11, 12));
}

TEST(PhysicsLayers, MasksByNameAndNumber) {
    const LayerTable t = LayerTable::defaults();
    EXPECT_EQ(t.mask({"Player", "Enemy"}), (1u << 8) | (1u << 9));
    // An unknown name adds no bit.
    EXPECT_EQ(t.mask({"Player", "NoSuchLayer"}), 1u << 8);
    EXPECT_EQ(layerMask({0, 10}), (1u << 0) | (1u << 10));
    EXPECT_EQ(layerBit(31), 1u << 31);
    // Numbers outside 0 to 31 give an empty mask, as shifting by them would be undefined.
    EXPECT_EQ(layerBit(32), 0u);
    EXPECT_EQ(layerBit(-1), 0u);
    // All bits but bit 2, the layer named Ignore Raycast.
    EXPECT_EQ(kDefaultRayMask, 0xfffffffbu);
}

TEST(PhysicsLayers, CollisionMatrixIsSymmetric) {
    LayerTable t;
    t.setCollides(8, 9, false);
    EXPECT_FALSE(t.collides(8, 9));
    EXPECT_FALSE(t.collides(9, 8));
    EXPECT_TRUE(t.collides(8, 8));
    EXPECT_EQ(t.collisionMask(8), kAllLayers & ~(1u << 9));
    // Set back with the layers swapped, which must undo both directions.
    t.setCollides(9, 8, true);
    EXPECT_TRUE(t.collides(8, 9));
}

}  // namespace
}  // namespace cr::phys
