// Dynamic bodies placed by hand (the player's animal) against walls, fences and slopes.
#include "physics_test_support.h"

#include <cmath>

namespace cr::phys {
namespace {

using test::addFloor;
using test::addStaticBox;
using test::run;

// Shaped as a racing animal: a 0.5 sphere standing on the body's origin, 60 kg, turned by hand only.
BodyId addAnimal(PhysicsWorld& w, const glm::vec3& feet) {
    BodyDesc bd;
    bd.pose.position = feet;
    bd.mass = 60.0f;
    bd.freeze = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    const BodyId body = w.createBody(bd);
    ColliderDesc cd;
    cd.shape = SphereShape{0.5f, {0, 0.5f, 0}};
    cd.body = body;
    w.createCollider(cd);
    return body;
}

// Walks a body resting on the floor by `stepMove` per physics step for `steps` steps, the way a
// frame step places an animal, and returns where it ends.
glm::vec3 walk(PhysicsWorld& w, BodyId body, const glm::vec3& stepMove, int steps) {
    for (int i = 0; i < steps; ++i) {
        Pose p = w.bodyPose(body);
        p.position += stepMove;
        w.setBodyPose(body, p);
        run(w, 1);
    }
    return w.bodyPose(body).position;
}

TEST(PhysicsHandMoves, AWallOrThinFenceStopsTheBodyInsteadOfLiftingItOverOrThrough) {
    struct Case {
        const char* what;
        glm::vec3 size;  // of the static obstacle whose near face is at z = 3
        float perStep;   // world units per 0.02 s step
    } cases[] = {
        {"a tree-like post", {1.0f, 4.0f, 1.0f}, 0.2f},
        {"a low log", {4.0f, 0.8f, 0.8f}, 0.2f},
        {"a thin fence at a boost's pace", {4.0f, 1.2f, 0.1f}, 0.45f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        addFloor(w);
        addStaticBox(w, {0, c.size.y * 0.5f, 3.0f + c.size.z * 0.5f}, c.size);
        const BodyId animal = addAnimal(w, {0, 0, 0});
        run(w, 10);
        const glm::vec3 end = walk(w, animal, {0, 0, c.perStep}, 60);
        EXPECT_LT(end.z, 2.5f + 0.02f) << c.what << ": the front face stays at the wall";
        EXPECT_GT(end.z, 2.3f) << c.what << ": it walks right up to it";
        EXPECT_NEAR(end.y, 0.0f, 0.05f) << c.what << ": still on the floor";
    }
}

TEST(PhysicsHandMoves, AMoveSlidesAlongAWallAndLeavesItFreely) {
    PhysicsWorld w;
    addFloor(w);
    addStaticBox(w, {0, 2, 3.5f}, {40, 4, 1});
    const BodyId animal = addAnimal(w, {0, 0, 0});
    run(w, 10);
    // Diagonally into the wall: the part along it goes on.
    glm::vec3 end = walk(w, animal, {0.1f, 0, 0.1f}, 50);
    EXPECT_NEAR(end.x, 5.0f, 0.05f);
    EXPECT_LT(end.z, 2.52f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
    // Away from the wall it touches nothing holds it.
    end = walk(w, animal, {0, 0, -0.1f}, 10);
    EXPECT_NEAR(end.z, 1.5f, 0.05f);
}

TEST(PhysicsHandMoves, SlopesAreWalkedUpAndTeleportsAndKinematicBodiesAreNotStopped) {
    {
        // A 20 degree ramp, as steep as a course's hills get, rising toward +z from z = 2.
        PhysicsWorld w;
        addFloor(w);
        const glm::quat tilt = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));
        addStaticBox(w, glm::vec3(0, 0, 2) + tilt * glm::vec3(0, -0.5f, 5), {6, 1, 10}, false, 0, 0, tilt);
        const BodyId animal = addAnimal(w, {0, 0, 0});
        run(w, 10);
        const glm::vec3 end = walk(w, animal, {0, 0, 0.1f}, 60);
        EXPECT_GT(end.z, 5.0f) << "the slope is no wall";
        EXPECT_NEAR(end.y, (end.z - 2.0f) * std::tan(glm::radians(20.0f)), 0.1f) << "on the slope, not in it";
        run(w, 25);
        EXPECT_LT(glm::length(w.velocity(animal)), 0.05f) << "friction holds it there";
    }
    {
        PhysicsWorld w;
        addFloor(w);
        addStaticBox(w, {0, 2, 3.5f}, {40, 4, 1});
        const BodyId animal = addAnimal(w, {0, 0, 0});
        w.setBodyPose(animal, Pose{{0, 0, 6}}, Placement::Teleport);
        EXPECT_NEAR(w.bodyPose(animal).position.z, 6.0f, 1e-5f) << "a teleport jumps the wall";
        w.setKinematic(animal, true);
        w.setBodyPose(animal, Pose{{0, 0, 1}});
        EXPECT_NEAR(w.bodyPose(animal).position.z, 1.0f, 1e-5f) << "kinematic bodies go where they are put";
    }
}

}  // namespace
}  // namespace cr::phys
