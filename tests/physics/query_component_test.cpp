// Queries on the world (rays with layer masks, all hits, sphere overlaps), collision ignores, and
// the layer table read from a file.
#include "component_support.h"

#include "engine/core/log.h"
#include "engine/physics/physics_layers.h"

#include <gtest/gtest.h>

namespace cr::physc {
namespace {

// Restores the built-in layer table after a test that loads another.
struct LayerGuard {
    // The layer table is shared by the whole process. A destructor puts it back even when a failed
    // ASSERT leaves the test early, so later tests see the built-in names.
    ~LayerGuard() { setPhysicsLayers(phys::LayerTable::defaults()); }
};

// Three boxes on the +z axis at z 2 (layer 0), 4 (layer 8 "Player"), 6 (layer 2 "Ignore Raycast"),
// and a trigger at z 1.
struct Row : PhysicsScene {
    // Every box has edge 1, so seen from z -5 the near faces are 5.5 (Zone), 6.5 (Near), 8.5
    // (Player) and 10.5 units (Hidden) away. The expected distances and ranges below rest on
    // these.
    Row() {
        staticBox("Near", {0, 0, 2}, Vec3(1));
        staticBox("Player", {0, 0, 4}, Vec3(1)).setLayer(8);
        staticBox("Hidden", {0, 0, 6}, Vec3(1)).setLayer(2);
        triggerBox("Zone", {0, 0, 1}, Vec3(1));
    }
    // Names the first object a ray along the row meets, or "none", so that hits and misses fit in
    // the same table.
    std::string first(std::uint32_t mask, bool triggers = false, float maxDistance = 100) {
        RaycastHit hit;
        if (!Physics::raycast(world, {0, 0, -5}, {0, 0, 1}, maxDistance, hit, mask, triggers)) return "none";
        return hit.object()->name();
    }
};

TEST(PhysicsQueries, RaysSeeTheLayersOfTheirMask) {
    Row s;
    struct Case {
        const char* name;
        std::uint32_t mask;
        bool triggers;
        float maxDistance;
        const char* hit;
    };
    // The box nearest the start is at 6.5, so a range of 6 falls short and 6.6 is enough. An
    // unknown name sets no bit, which leaves a mask that sees nothing. Triggers need the switch as
    // well as a layer in the mask.
    const Case cases[] = {
        {"default mask", Physics::kDefaultRaycastLayers, false, 100, "Near"},
        {"default mask with triggers", Physics::kDefaultRaycastLayers, true, 100, "Zone"},
        {"players only", Physics::layerMask({"Player"}), false, 100, "Player"},
        {"default and player", Physics::layerMask({"Default", "Player"}), false, 100, "Near"},
        {"ignore-raycast layer by name", Physics::layerMask({"Ignore Raycast"}), false, 100, "Hidden"},
        {"an unknown name adds nothing", Physics::layerMask({"Nobody"}), false, 100, "none"},
        {"too short", Physics::kDefaultRaycastLayers, false, 6, "none"},
        {"just long enough", Physics::kDefaultRaycastLayers, false, 6.6f, "Near"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.first(c.mask, c.triggers, c.maxDistance), c.hit) << c.name;

    RaycastHit hit;
    // The direction has length 3, yet the distance is still in world units: from z -5 to the face
    // at 1.5 is 6.5.
    ASSERT_TRUE(Physics::raycast(s.world, {0, 0, -5}, {0, 0, 3}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

TEST(PhysicsQueries, RaycastAllListsEveryHitNearestFirst) {
    Row s;
    std::vector<std::string> names;
    for (const RaycastHit& h : Physics::raycastAll(s.world, {0, 0, -5}, {0, 0, 1}, 100, Physics::kAllLayers))
        names.push_back(h.object()->name());
    // "Zone" is missing although every layer is asked for: a mask does not bring in triggers.
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Player", "Hidden"}));
    // The default mask also drops "Hidden", which is on the ignore-raycast layer.
    EXPECT_EQ(Physics::raycastAll(s.world, {0, 0, -5}, {0, 0, 1}).size(), 2u);
}

TEST(PhysicsQueries, SphereCastsFindTheNearestColliderOnTheObject) {
    Row s;
    RaycastHit hit;
    // From beside the row, a fat sphere reaches the boxes a ray along its path would miss.
    EXPECT_FALSE(Physics::raycast(s.world, {1.2f, 0, -5}, {0, 0, 1}, 100));
    // Centred at x 1.2 with radius 0.9, the sphere reaches in to x 0.3, while the boxes extend to
    // 0.5.
    ASSERT_TRUE(Physics::sphereCast(s.world, {1.2f, 0, -5}, 0.9f, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object()->name(), "Near");
    EXPECT_EQ(hit.collider->object().name(), "Near");
    ASSERT_TRUE(Physics::sphereCast(s.world, {0, 0, -5}, 0.5f, {0, 0, 1}, 100, hit, Physics::layerMask({"Player"})));
    EXPECT_EQ(hit.object()->name(), "Player");
    // The distance is the way the centre travels: 8.5 to the face of "Player" less the radius.
    EXPECT_NEAR(hit.distance, 8.5f - 0.5f, 0.02f);
    // Contact with "Near" would need 6.5 - 0.5 = 6 units of travel, so 5 is too short.
    EXPECT_FALSE(Physics::sphereCast(s.world, {0, 0, -5}, 0.5f, {0, 0, 1}, 5, hit));
}

TEST(PhysicsQueries, OverlapSphereFindsCollidersWithinIt) {
    Row s;
    // Sorted by name, so the checks depend on which colliders are found and not on their order.
    auto names = [&](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // The sphere covers z 1.8 to 4.2. "Near" ends at 2.5 and "Player" starts at 3.5, so it reaches
    // into both.
    EXPECT_EQ(names(Physics::overlapSphere(s.world, {0, 0, 3}, 1.2f)), (Names{"Near", "Player"}));
    EXPECT_EQ(names(Physics::overlapSphere(s.world, {0, 0, 3}, 1.2f, Physics::layerMask({"Player"}))), Names{"Player"});
    // The centre lies on the plane where "Zone" ends and "Near" begins, so both are touched and
    // the trigger switch alone decides whether "Zone" is listed.
    EXPECT_EQ(names(Physics::overlapSphere(s.world, {0, 0, 1.5f}, 0.2f)), Names{"Near"});
    EXPECT_EQ(names(Physics::overlapSphere(s.world, {0, 0, 1.5f}, 0.2f, Physics::kAllLayers, true)),
              (Names{"Near", "Zone"}));
    EXPECT_TRUE(Physics::overlapSphere(s.world, {0, 10, 0}, 1).empty());
}

TEST(PhysicsQueries, IgnoredCollidersPassThroughEachOtherForAsLongAsBothExist) {
    PhysicsScene s;
    s.floor();
    SceneObject& ghost = s.boxBody("Ghost", {0, 3, 0});
    // The slab spans y 0.9 to 1.1. A unit box resting on it is centred at 1.6, on the floor at
    // 0.5, so the final height tells whether the pair collided.
    SceneObject& slab = s.staticBox("Slab", {0, 1, 0}, {4, 0.2f, 4});
    auto& a = *ghost.getComponent<BoxCollider>();
    auto& b = *slab.getComponent<BoxCollider>();
    EXPECT_TRUE(Physics::ignoreCollision(a, b));
    // Asked with the two swapped: the pair has no order.
    EXPECT_TRUE(Physics::isIgnoringCollision(b, a));
    // Out of the world for a while and back: still ignored.
    slab.setActive(false);
    slab.setActive(true);
    // 100 ticks of 0.02 s are 2 s; the fall of 2.5 units takes about 0.7 s, so the box has settled
    // by then.
    s.tick(100);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);  // through the slab, onto the floor

    EXPECT_TRUE(Physics::ignoreCollision(a, b, false));
    EXPECT_FALSE(Physics::isIgnoringCollision(a, b));
    // Dropped again from the same height, so only the state of the pair can change where it ends
    // up.
    ghost.transform().setPosition({0, 3, 0});
    s.physics.markTeleport(ghost);
    s.tick(100);
    EXPECT_NEAR(ghost.transform().position().y, 1.6f, 0.02f);  // on the slab this time
}

TEST(PhysicsQueries, AnIgnoredPairReportsNoTriggers) {
    PhysicsScene s;
    SceneObject& gate = s.triggerBox("Gate", {0, 0, 2}, {4, 4, 1});
    SceneObject& dart = s.boxBody("Dart", {0, 0, 0}, 0.5f);
    dart.getComponent<Rigidbody>()->setUseGravity(false);
    // Set before the first tick, so there is no moment at which the pair could already be
    // touching.
    Physics::ignoreCollision(*gate.getComponent<BoxCollider>(), *dart.getComponent<BoxCollider>());
    dart.getComponent<Rigidbody>()->setVelocity({0, 0, 10});
    s.tick(40);
    // The gate spans z 1.5 to 2.5. At 10 units/second for 0.8 s the dart covers about 8 units, so
    // being past 5 proves it crossed the gate; the empty event list is not owed to a dart that
    // never arrived.
    EXPECT_GT(dart.transform().position().z, 5.0f);
    EXPECT_TRUE(gate.getComponent<TriggerProbe>()->events.empty());
}

TEST(PhysicsQueries, LayerNamesAndCollisionsComeFromTheLayerFile) {
    PhysicsScene s;
    // Declared after the scene and so destroyed before it: the built-in table is back by the time
    // the scene is torn down.
    LayerGuard guard;
    // Checked before loading, so that finding the name afterwards can only come from the file. A
    // name not in the table gives -1.
    EXPECT_EQ(Physics::nameToLayer("Pickup"), -1);
    ASSERT_EQ(loadPhysicsLayers("layers.json"), "");
    EXPECT_EQ(Physics::nameToLayer("Pickup"), 11);
    EXPECT_EQ(Physics::layerToName(9), "Enemy");
    EXPECT_EQ(Physics::layerMask({"Player", "Pickup"}), (1u << 8) | (1u << 11));
    EXPECT_FALSE(Physics::layersCollide(8, 9));
    EXPECT_TRUE(Physics::layersCollide(8, 10));

    // The running world filters with the new table: a player falls through an enemy.
    s.floor();
    // The slab lies in the way at y 0.9 to 1.1. If layers 8 and 9 still collided, the player would
    // stop at 1.6 instead of 0.5.
    s.staticBox("Enemy", {0, 1, 0}, {4, 0.2f, 4}).setLayer(9);
    SceneObject& player = s.boxBody("Player", {0, 3, 0});
    player.setLayer(8);
    s.tick(100);
    EXPECT_NEAR(player.transform().position().y, 0.5f, 0.02f);

    logCapture().clear();
    const std::string err = loadPhysicsLayers("bad_layers.json");
    // The message gives file, line and column, then the name at fault, and the same text goes to
    // the log.
    EXPECT_EQ(err, "bad_layers.json:3:31: unknown layer \"Players\"");
    EXPECT_TRUE(logCapture().contains(err));
    EXPECT_EQ(Physics::nameToLayer("Pickup"), 11);  // the table in use stays
    EXPECT_NE(loadPhysicsLayers("missing.json"), "");
}

TEST(PhysicsQueries, AWorldWithoutPhysicsFindsNothing) {
    installLog(true);
    // No physics system is added to this world. The queries must then answer "nothing" rather than
    // fail, so callers need not check first.
    World w;
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(w, {0, 0, 0}, {0, -1, 0}, 10, hit));
    EXPECT_FALSE(Physics::sphereCast(w, {0, 0, 0}, 0.5f, {0, -1, 0}, 10, hit));
    EXPECT_TRUE(Physics::overlapSphere(w, {0, 0, 0}, 1).empty());
}

}  // namespace
}  // namespace cr::physc
