// Eight raycast vehicles driving circles on a flat track: once as scene objects with Rigidbody,
// BoxCollider and WheeledVehicle components in a World ticking 0.02 s frames (one physics step
// each, the inputs set before every frame as a driver does), once with raw Bullet calls and its
// own btRaycastVehicle and default ray caster, in the same run. Goals: under 0.1 ms per physics
// step, and at most 1.2 times raw Bullet; both are printed at the end.
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheeled_vehicle.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/physics/ratio_reporter.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace crbench;

constexpr int kCars = 8;
// At 0.02 s a step this is ten simulated seconds; main divides an iteration's time by the same
// count.
constexpr int kSteps = 500;
constexpr float kStep = 0.02f;
constexpr float kMass = 800.0f;
constexpr float kEngine = 2000.0f;   // newtons over the two driven wheels
constexpr float kSteer = 12.0f;      // degrees
constexpr float kRolling = 40.0f;    // newtons per wheel
// Given to both the ground and the chassis. Bullet multiplies the friction of the two bodies in
// contact, so the pair gets 0.7745967 × 0.7745967 = 0.6.
constexpr float kSideFriction = 0.7745967f;

// Wheel mount in the car's own frame; both runs add the height 0.1. Front wheels steer and rear
// wheels drive.
struct WheelAt {
    float x, z;
    bool front;
};
// The order matters to the raw run: addWheel numbers the wheels as they are added, and the step
// loop uses the same index to choose force and steering.
constexpr WheelAt kWheels[] = {{-0.8f, 1.3f, true}, {0.8f, 1.3f, true}, {-0.8f, -1.3f, false}, {0.8f, -1.3f, false}};

// Two rows of four cars, 12 apart in x and 30 apart in z. Car 5 has column 1 and row 1, so it
// starts at x = 12 - 18 = -6 and z = 30 - 15 = 15.
glm::vec3 startOf(int i) { return {(i % 4) * 12.0f - 18.0f, 0.5f, (i / 4) * 30.0f - 15.0f}; }

// Mean distance of the cars from where they started: both sides must drive the same circles.
template <class F>
float meanTravel(F position) {
    float sum = 0;
    for (int i = 0; i < kCars; ++i) {
        const glm::vec3 p = position(i);
        const glm::vec3 d = p - startOf(i);
        // Height is left out, so settling on the suspension does not count as travel: 3 along x
        // and 4 along z count as 5 whatever y does.
        sum += std::sqrt(d.x * d.x + d.z * d.z);
    }
    return sum / kCars;
}

void BM_RawBullet(benchmark::State& state) {
    float travel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The world keeps raw pointers to these four, so they are declared before it and,
        // destroyed in reverse order, outlive it.
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        // The default ray caster only sees rigid bodies: the ground is a static one.
        btBoxShape groundShape(btVector3(100, 0.5f, 100));
        // Mass 0 makes the body static in Bullet.
        btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        ground.setFriction(kSideFriction);
        // The shape takes half extents, so a box 1 high centred at -0.5 has its top at y = 0.
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addRigidBody(&ground);
        btBoxShape chassis(btVector3(0.9f, 0.3f, 2.0f));
        // The compound lifts the chassis box by its half height, 0.3, which puts the body's origin
        // at the bottom of the box. This matches setCenter in the component run, where the full
        // size 1.8 × 0.6 × 4 is given instead of half extents.
        btCompoundShape body;
        body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &chassis);
        btVector3 inertia;
        body.calculateLocalInertia(kMass, inertia);
        btDefaultVehicleRaycaster raycaster(world.get());
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        std::vector<std::unique_ptr<btRaycastVehicle>> cars;
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 40;
        tuning.m_suspensionCompression = 4;
        tuning.m_suspensionDamping = 3;
        // In centimetres, unlike the other lengths here: 0.25 m.
        tuning.m_maxSuspensionTravelCm = 25;
        tuning.m_frictionSlip = 1.5f;
        tuning.m_maxSuspensionForce = 100000;
        for (int i = 0; i < kCars; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &body, inertia);
            info.m_friction = kSideFriction;
            auto rb = std::make_unique<btRigidBody>(info);
            const glm::vec3 s = startOf(i);
            // Placed before it joins the world, so the broadphase gets the box of the real start
            // position. With no motion state, the body's own transform is also what is read back
            // at the end.
            rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(s.x, s.y, s.z)));
            world->addRigidBody(rb.get());
            // Driven every step, so never put to sleep (the engine's vehicle wakes on any input).
            rb->setActivationState(DISABLE_DEACTIVATION);
            auto car = std::make_unique<btRaycastVehicle>(tuning, rb.get(), &raycaster);
            // Axis indices for right, up and forward: x, y and z.
            car->setCoordinateSystem(0, 1, 2);
            for (const WheelAt& w : kWheels) {
                // After the mount point come the suspension direction (down), the axle, the
                // suspension rest length 0.3 and the wheel radius 0.35.
                btWheelInfo& wi = car->addWheel(btVector3(w.x, 0.1f, w.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                                                0.35f, tuning, w.front);
                wi.m_rollInfluence = 0.1f;
            }
            // Registered as an action, the vehicle is updated inside stepSimulation; without this
            // the wheels would neither carry nor drive the body.
            world->addAction(car.get());
            // Moving the unique_ptr leaves the object where it is, so the pointers held by the
            // world and the vehicle stay valid, even when the vector grows.
            bodies.push_back(std::move(rb));
            cars.push_back(std::move(car));
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) {
            for (auto& car : cars) {
                for (int w = 0; w < 4; ++w) {
                    car->applyEngineForce(kWheels[w].front ? 0.0f : kEngine / 2, w);
                    // Bullet takes the brake as an impulse for the step, not a force: 40 N × 0.02
                    // s = 0.8 N·s. The engine force above stays in newtons, 2000 / 2 = 1000 for
                    // each rear wheel.
                    car->setBrake(kRolling * kStep, w);
                    // Bullet steers in radians: 12 degrees is about 0.209.
                    car->setSteeringValue(kWheels[w].front ? kSteer * 0.017453292f : 0.0f, w);
                }
            }
            // Zero substeps makes Bullet advance by exactly the given time in one step, with no
            // time carried over and no interpolation.
            world->stepSimulation(kStep, 0);
        }
        state.PauseTiming();
        travel = meanTravel([&](int i) {
            const btVector3 p = bodies[static_cast<std::size_t>(i)]->getWorldTransform().getOrigin();
            return glm::vec3(p.x(), p.y(), p.z());
        });
        // The cars and bodies are declared after the world and so are destroyed before it. They
        // are taken out first, or the world's destructor would walk over dead objects.
        for (auto& car : cars) world->removeAction(car.get());
        for (auto& rb : bodies) world->removeRigidBody(rb.get());
        world->removeRigidBody(&ground);
        state.ResumeTiming();
    }
    state.counters["mean_travel"] = travel;
}

void BM_EngineComponents(benchmark::State& state) {
    cr::registerPhysicsTypes();
    float travel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<cr::World>();
        auto physics = std::make_unique<cr::PhysicsSystem>();
        // The world is handed a plain pointer while the unique_ptr keeps ownership, hence
        // removeSystem before the reset below.
        world->addSystem(physics.get());
        cr::SceneObject& ground = world->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<cr::BoxCollider>().setSize({200, 1, 200});
        std::vector<cr::WheeledVehicle*> cars;
        for (int i = 0; i < kCars; ++i) {
            cr::SceneObject& o = world->createObject("Car");
            o.transform().setPosition(startOf(i));
            o.addComponent<cr::Rigidbody>().setMass(kMass);
            auto& box = o.addComponent<cr::BoxCollider>();
            box.setSize({1.8f, 0.6f, 4.0f});
            box.setCenter({0, 0.3f, 0});
            auto& v = o.addComponent<cr::WheeledVehicle>();
            for (const WheelAt& w : kWheels) {
                // Fields not set here keep the defaults of Wheel, while the raw run spells out its
                // tuning in numbers. A change to those defaults alters this side alone.
                cr::Wheel wheel;
                wheel.position = {w.x, 0.1f, w.z};
                wheel.radius = 0.35f;
                wheel.steered = w.front;
                wheel.driven = !w.front;
                v.wheels.push_back(wheel);
            }
            v.maxEngineForce = kEngine;
            v.maxSteerAngle = kSteer;
            v.rollingResistance = kRolling;
            v.rebuild();
            cars.push_back(&v);
        }
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) {
            for (auto* v : cars) v->setInputs(1, 0, 1);
            world->tick(kStep);
        }
        state.PauseTiming();
        // Read before the teardown, since the pointers in cars lead to components of this world.
        travel = meanTravel([&](int i) { return cars[static_cast<std::size_t>(i)]->transform().position(); });
        world->removeSystem(physics.get());
        physics.reset();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["mean_travel"] = travel;
}

// The unit has to stay milliseconds: the reporter stores times in the benchmark's unit and main
// prints them as ms. With seven repetitions the median is the fourth time in sorted order.
BENCHMARK(BM_RawBullet)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);
BENCHMARK(BM_EngineComponents)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    if (!crbench::initialiseInterleaved(argc, argv)) return 1;
    crbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.time("BM_EngineComponents");
    const double raw = reporter.time("BM_RawBullet");
    // A benchmark left out by a command-line filter has time 0, so the summary is skipped instead
    // of dividing by zero.
    if (engine > 0 && raw > 0) {
        // The time covers all 500 steps of one iteration, so 40 ms would print as 0.08 ms per step
        // for the eight cars together.
        std::printf("CPU per physics step of %d vehicles: world with components %.4f ms (goal: under 0.1), raw "
                    "Bullet %.4f ms\n",
                    kCars, engine / kSteps, raw / kSteps);
        std::printf("components / raw Bullet: %.3f (goal: at most 1.2)\n", engine / raw);
    }
    benchmark::Shutdown();
    return 0;
}
