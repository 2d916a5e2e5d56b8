// A WheeledVehicle on a flat test track: it accelerates, coasts, brakes and turns with the figures
// its forces and wheelbase give, rests and sleeps when parked, and is read from a scene file.
#include "component_support.h"

#include "engine/physics/wheeled_vehicle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cr::physc {
namespace {

constexpr float kMass = 800.0f;
constexpr float kWheelbase = 2.6f;

// An 800 kg car: a 1.8 × 0.6 × 4 chassis above its centre of mass, four wheels of radius 0.35,
// rear-wheel drive, front steering, brakes on all four.
WheeledVehicle& car(PhysicsScene& s, const Vec3& at = {0, 0.5f, 0}) {
    SceneObject& o = s.world.createObject("Car");
    o.transform().setPosition(at);
    o.addComponent<Rigidbody>().setMass(kMass);
    o.addComponent<BoxCollider>().setSize({1.8f, 0.6f, 4.0f});
    o.getComponent<BoxCollider>()->setCenter({0, 0.3f, 0});
    auto& v = o.addComponent<WheeledVehicle>();
    for (float z : {kWheelbase / 2, -kWheelbase / 2}) {
        for (float x : {-0.8f, 0.8f}) {
            Wheel w;
            w.position = {x, 0.1f, z};
            w.radius = 0.35f;
            w.steered = z > 0;
            w.driven = z < 0;
            v.wheels.push_back(w);
        }
    }
    v.maxEngineForce = 4000.0f;
    v.maxBrakeForce = 8000.0f;
    v.rollingResistance = 40.0f;
    v.rebuild();
    return v;
}

// A flat floor, the car settled on it. (Rays against one box thousands of units across lose
// their precision in Bullet; a bigger ground is a mesh or several boxes.)
struct Track {
    PhysicsScene s;
    WheeledVehicle* v = nullptr;
    Track() {
        s.staticBox("Floor", {0, -0.5f, 0}, {200, 1, 200});
        v = &car(s);
        s.tick(100);
    }
    float heading() const {  // degrees, positive to the right of +Z
        const Vec3 f = v->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

TEST(WheeledVehicleComponent, SettlesOnItsSpringsAndSleepsWhenParked) {
    Track t;
    EXPECT_EQ(t.v->wheelsOnGround(), 4);
    // Each spring carries a quarter of the weight at 40 N per unit per kilogram.
    const float sag = 9.81f / (4 * 40.0f);
    EXPECT_NEAR(t.v->wheelState(0).suspensionLength, 0.3f - sag, 0.03f);
    EXPECT_NEAR(t.v->forwardSpeed(), 0.0f, 0.05f);
    t.s.tick(300);
    EXPECT_TRUE(t.v->object().getComponent<Rigidbody>()->isSleeping());
    const float y = t.v->transform().position().y;
    t.s.tick(100);  // asleep, the springs do not pile velocity onto it
    EXPECT_NEAR(t.v->transform().position().y, y, 1e-4f);
    t.v->setInputs(1, 0, 0);
    t.s.tick(10);
    EXPECT_FALSE(t.v->object().getComponent<Rigidbody>()->isSleeping());
    EXPECT_GT(t.v->forwardSpeed(), 0.3f);
}

TEST(WheeledVehicleComponent, AcceleratesCoastsAndBrakesWithTheExpectedFigures) {
    Track t;
    const float resist = 4 * 40.0f;  // rolling resistance of four wheels, newtons
    // Full throttle for 3 s: a = (F - resistance) / m.
    t.v->setInputs(1, 0, 0);
    t.s.tick(150);
    const float expected = (4000.0f - resist) / kMass * 3.0f;
    EXPECT_NEAR(t.v->forwardSpeed(), expected, expected * 0.1f);
    EXPECT_NEAR(t.v->transform().position().x, 0.0f, 0.05f);  // straight
    // Coasting 2 s: only the rolling resistance slows it.
    const float before = t.v->forwardSpeed();
    t.v->setInputs(0, 0, 0);
    t.s.tick(100);
    EXPECT_NEAR(before - t.v->forwardSpeed(), resist / kMass * 2.0f, 0.25f);
    // Full brake: it stops within v² / 2a (a = (brake + resistance) / m), give or take a tenth.
    const float v0 = t.v->forwardSpeed();
    const float z0 = t.v->transform().position().z;
    t.v->setInputs(0, 1, 0);
    t.s.tick(200);
    const float stop = v0 * v0 / (2 * (8000.0f + resist) / kMass);
    EXPECT_NEAR(t.v->transform().position().z - z0, stop, stop * 0.15f);
    EXPECT_NEAR(t.v->forwardSpeed(), 0.0f, 0.05f);
    // Reverse.
    t.v->setInputs(-1, 0, 0);
    t.s.tick(50);
    EXPECT_LT(t.v->forwardSpeed(), -1.0f);
}

TEST(WheeledVehicleComponent, SteersAroundTheCircleItsWheelbaseGives) {
    struct Case {
        float steer;
        float sign;  // of the heading change
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}, Case{0.5f, 1.0f}}) {
        Track t;
        // Creep up to walking pace, then hold the wheel over: at low speed the car drives the
        // circle of radius wheelbase / tan(lock).
        t.v->setInputs(0.3f, 0, c.steer);
        t.s.tick(200);
        const float speed = t.v->forwardSpeed();
        const float h0 = t.heading();
        t.s.tick(10);
        float turned = t.heading() - h0;
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        const float yawRate = turned / 0.2f * 0.017453292f;  // rad/s
        const float radius = std::abs(speed / yawRate);
        const float expected = kWheelbase / std::tan(std::abs(c.steer) * 30.0f * 0.017453292f);
        EXPECT_GT(turned * c.sign, 0.0f) << c.steer;
        EXPECT_NEAR(radius, expected, expected * 0.25f) << c.steer;
    }
}

TEST(WheeledVehicleComponent, AResetStopsItWhereItWasPut) {
    Track t;
    t.v->setInputs(1, 0, 0.5f);
    t.s.tick(100);
    SceneObject& o = t.v->object();
    o.transform().setPositionAndRotation({30, 1, 30}, eulerToQuat({0, 90, 0}));
    o.getComponent<Rigidbody>()->markTeleport();
    t.v->reset();
    EXPECT_EQ(t.v->throttle(), 0.0f);
    t.s.tick(60);
    EXPECT_NEAR(o.transform().position().x, 30.0f, 0.1f);
    EXPECT_NEAR(o.transform().position().z, 30.0f, 0.1f);
    EXPECT_NEAR(t.heading(), 90.0f, 1.0f);
    EXPECT_NEAR(t.v->forwardSpeed(), 0.0f, 0.05f);
}

TEST(WheeledVehicleComponent, ReadFromASceneFileAndWheelModelsFollow) {
    PhysicsScene s;
    const std::string err = s.loadText(R"({"objects": [
      {"id": "floor", "name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
      {"id": "kart", "name": "Kart", "position": [0, 0.5, 0],
       "components": [
         {"type": "Rigidbody", "mass": 300},
         {"type": "BoxCollider", "size": [1.2, 0.4, 2]},
         {"type": "WheeledVehicle", "maxEngineForce": 1500, "maxSteerAngle": 25,
          "wheels": [
            {"position": [-0.6, 0, 0.8], "radius": 0.25, "steered": true, "visual": "wfl"},
            {"position": [0.6, 0, 0.8], "radius": 0.25, "steered": true},
            {"position": [-0.6, 0, -0.8], "radius": 0.25, "driven": true},
            {"position": [0.6, 0, -0.8], "radius": 0.25, "driven": true}]}],
       "children": [{"id": "wfl", "name": "WheelFL"}]}]})");
    ASSERT_EQ(err, "");
    auto& v = s.get<WheeledVehicle>("Kart");
    EXPECT_EQ(v.wheels.size(), 4u);
    EXPECT_FLOAT_EQ(v.maxSteerAngle, 25.0f);
    EXPECT_TRUE(v.wheels[0].steered);
    EXPECT_FALSE(v.wheels[0].driven);
    s.tick(50);
    EXPECT_TRUE(v.isSimulated());
    EXPECT_EQ(v.wheelsOnGround(), 4);
    // The wheel model sits at its wheel's centre, one radius above the ground.
    const Vec3 w = s.object("Kart/WheelFL").transform().position();
    EXPECT_NEAR(w.y, 0.25f, 0.02f);
    EXPECT_NEAR(w.x, -0.6f, 0.02f);
    v.setInputs(1, 0, 0);
    s.tick(100);
    EXPECT_GT(v.forwardSpeed(), 5.0f);
}

}  // namespace
}  // namespace cr::physc
