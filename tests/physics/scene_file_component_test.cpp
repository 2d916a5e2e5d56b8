// The physics components in scene files: every field reads in, references find them by their
// base type, and a bad field is reported where it stands.
#include "component_support.h"

#include "engine/core/reflect.h"

#include <gtest/gtest.h>

namespace cr::physc {
namespace {

TEST(PhysicsSceneFiles, EveryFieldReadsIn) {
    PhysicsScene s;
    ASSERT_EQ(s.load("kit.json"), "");
    auto& rb = s.get<Rigidbody>("Animal");
    EXPECT_FLOAT_EQ(rb.mass(), 3.5f);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_FLOAT_EQ(rb.drag(), 0.5f);
    EXPECT_FLOAT_EQ(rb.angularDrag(), 2.0f);
    EXPECT_EQ(rb.freeze(), FreezePositionY | FreezeRotationX | FreezeRotationZ);
    EXPECT_TRUE(rb.continuous());
    EXPECT_TRUE(rb.isSimulated());

    auto& cap = s.get<CapsuleCollider>("Animal");
    EXPECT_FLOAT_EQ(cap.radius(), 0.4f);
    EXPECT_FLOAT_EQ(cap.height(), 1.5f);
    EXPECT_EQ(cap.direction(), 2);
    EXPECT_EQ(cap.center(), Vec3(0, 0.75f, 0));
    EXPECT_EQ(cap.attachedRigidbody(), &rb);
    EXPECT_EQ(cap.layer(), 8);

    auto& coin = s.get<SphereCollider>("Coin");
    EXPECT_TRUE(coin.isTrigger());
    EXPECT_FLOAT_EQ(coin.radius(), 0.7f);

    auto& cc = s.get<CharacterController>("Walker");
    EXPECT_FLOAT_EQ(cc.radius(), 0.3f);
    EXPECT_FLOAT_EQ(cc.height(), 1.8f);
    EXPECT_EQ(cc.center(), Vec3(0, 0.9f, 0));
    EXPECT_FLOAT_EQ(cc.stepOffset(), 0.4f);
    EXPECT_FLOAT_EQ(cc.slopeLimit(), 50.0f);
    EXPECT_FLOAT_EQ(cc.skinWidth(), 0.05f);
    EXPECT_FLOAT_EQ(cc.minMoveDistance(), 0.0f);

    auto& mesh = s.get<MeshCollider>("Ramp");
    ASSERT_NE(mesh.mesh(), nullptr);
    EXPECT_EQ(mesh.mesh()->triangleCount(), 2u);
    EXPECT_EQ(mesh.meshAsset().path, "ramp.mesh.json");
    EXPECT_TRUE(mesh.isSimulated());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(s.world, {0.5f, 5, 10}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 0.75f, 1e-4f);  // three quarters up the slope from x -1 to 1

    auto& wall = s.get<BoxCollider>("Wall");
    EXPECT_EQ(wall.size(), Vec3(1, 2, 3));
    EXPECT_FALSE(wall.isSimulated());
    EXPECT_EQ(s.physics.colliderCount(), 4u);

    // Found by the base type's name, and read back as the inspector and probes see them.
    EXPECT_EQ(s.object("Coin").getComponent("Collider"), &coin);
    EXPECT_EQ(readField(rb, "mass"), 3.5);
    EXPECT_EQ(readField(rb, "freezeRotationZ"), true);
    EXPECT_EQ(readField(coin, "isTrigger"), true);
    EXPECT_EQ(readField(cap, "center"), nlohmann::json({0, 0.75, 0}));

    // The coin is sensed by the animal moving into it.
    s.object("Animal").transform().setPosition({0, 1, 4.5f});
    s.tick();
    EXPECT_EQ(s.get<TriggerProbe>("Animal").events, std::vector<std::string>{"entry Coin"});
}

TEST(PhysicsSceneFiles, ABadFieldIsReportedWhereItStands) {
    PhysicsScene s;
    const std::string err = s.loadText(
        "{\"objects\": [\n  {\"components\": [ {\"type\": \"Rigidbody\",\n     \"weight\": 3} ]}\n]}");
    EXPECT_EQ(err, "scene.json:3:6: unknown field \"weight\" in Rigidbody");
    EXPECT_EQ(s.physics.bodyCount(), 0u);
    const std::string kind =
        s.loadText("{\"objects\": [ {\"components\": [ {\"type\": \"BoxCollider\", \"size\": 2} ]} ]}");
    EXPECT_NE(kind.find("scene.json:1:"), std::string::npos) << kind;
    EXPECT_EQ(s.physics.colliderCount(), 0u);
}

}  // namespace
}  // namespace cr::physc
