// The track behaviours in a small world: the race set-up, the driver's lap bookkeeping and node
// progress, the chase camera's views and line of sight, the minimap, the run key, and the path's
// authoring pass and editor drawing.
#include "track_world.h"

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "kits/vehicle/vehicle_control.h"
#include "kits/vehicle/vehicle_race_ui.h"
#include "vehicles/ai_control.h"
#include "vehicles/ai_node.h"
#include "vehicles/ai_path.h"
#include "vehicles/ai_vehicle.h"
#include "vehicles/mini_map.h"
#include "vehicles/run_button.h"
#include "vehicles/vehicle_camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vehicletest {
namespace {

using cr::Ref;
using cr::SceneObject;
using vehicles::AIControl;
using vehicles::AINode;
using vehicles::AIVehicle;
using vehicles::VehicleCamera;

SceneObject& node(TrackWorld& t, int i) { return t.at("Path/" + std::to_string(i)); }

// The spawned car, held by hand (kinematic) so a test puts it where it likes.
struct HeldCar {
    TrackWorld& t;
    SceneObject& car;
    AIVehicle& driver;
    explicit HeldCar(TrackWorld& tw)
        : t(tw), car(AIControl::CurrentVehicle->object()), driver(car.require<AIVehicle>()) {
        car.require<cr::Rigidbody>().setKinematic(true);
    }
    // Puts the car's front point at z (the front point is 1.2 ahead of the car's origin) and runs a frame.
    void frontAt(float z, float yaw = 0) {
        car.transform().setPositionAndRotation({0, 0.6f, z - 1.2f}, cr::eulerToQuat({0, yaw, 0}));
        t.frames(1);
    }
    void on(int current, int next, int wrong) {
        driver.currentNode = Ref<SceneObject>(node(t, current));
        driver.nextNode = Ref<SceneObject>(node(t, next));
        driver.wrongNode = Ref<SceneObject>(node(t, wrong));
        driver.goNextNode = false;
        driver.carPreviousNodes = 0;
    }
    std::string name(const Ref<SceneObject>& r) const { return r ? r->name() : "none"; }
};

TEST(VehicleTrack, TheSetUpSpawnsTheStoredVehicleAndHandsTheCameraItsFraming) {
    struct Case {
        int stored;  // -1: nothing stored
        const char* spawned;
        float distance, height, angle;
        std::size_t views;
    };
    const Case cases[] = {{-1, "Kart", 9, 3, 12, 2}, {1, "BlueKart", 4, 1.5f, 5, 5}};
    for (const Case& c : cases) {
        TrackWorld t("track.json", c.stored);
        t.frames(1);
        cr::VehicleControl* v = AIControl::CurrentVehicle.get();
        ASSERT_NE(v, nullptr) << c.spawned;
        SceneObject& car = v->object();
        EXPECT_EQ(car.name(), c.spawned);
        // Exactly at the start point, with its rotation, heading for the first node.
        const cr::Vec3 at = car.transform().position(), start = node(t, 1).transform().position();
        EXPECT_FLOAT_EQ(at.x, start.x);
        EXPECT_FLOAT_EQ(at.z, start.z);
        EXPECT_NEAR(at.y, start.y, 0.01f);  // one physics step of settling on its springs
        EXPECT_NEAR(cr::angleBetween(car.transform().rotation(), node(t, 1).transform().rotation()), 0.0f, 1e-3f);
        EXPECT_EQ(car.require<AIVehicle>().nextNode.get(), &node(t, 1));
        VehicleCamera& cam = *VehicleCamera::manage;
        EXPECT_EQ(cam.target.get(), &car);
        EXPECT_FLOAT_EQ(cam.distance, c.distance);
        EXPECT_FLOAT_EQ(cam.height, c.height);
        EXPECT_FLOAT_EQ(cam.angle, c.angle);
        // The camera's switch viewpoints are the vehicle's own list, not a copy.
        EXPECT_EQ(&cam.cameraSwitchView(), &v->cameraView.switchView);
        EXPECT_EQ(cam.cameraSwitchView().size(), c.views);
        EXPECT_EQ(AIControl::manage->controlMode, cr::ControlMode::Simple);
    }
}

TEST(VehicleTrack, LapTimesAndTheLapReArm) {
    TrackWorld t;
    t.frames(3);
    HeldCar c(t);
    AIVehicle& d = c.driver;
    cr::VehicleRaceUI& ui = *cr::VehicleRaceUI::instance();
    // Frames of the driver alone, with no next node, so only the bookkeeping runs.
    auto frame = [&](int current, float clock) {
        d.nextNode = {};
        d.currentNode = Ref<SceneObject>(node(t, current));
        d.playerCurrentTime = clock;
        d.AICarControl();
    };
    d.wrongNode = Ref<SceneObject>(node(t, 1));
    d.getLap = false;
    d.currentLap = 0;
    ui.raceFinished = false;
    frame(1, 62.4f);
    EXPECT_EQ(d.currentLap, 1);
    EXPECT_FLOAT_EQ(d.playerLastTime, 62.4f);
    EXPECT_FLOAT_EQ(d.playerBestTime, 62.4f);
    EXPECT_FLOAT_EQ(d.playerCurrentTime, 0.0f);
    EXPECT_TRUE(ui.raceFinished);
    struct Lap {
        float time, best;
    };
    for (const Lap lap : {Lap{70, 62.4f}, Lap{60, 60}}) {
        frame(3, 5);  // away from the start: re-armed
        EXPECT_FALSE(d.getLap);
        frame(1, lap.time);
        EXPECT_FLOAT_EQ(d.playerLastTime, lap.time);
        EXPECT_FLOAT_EQ(d.playerBestTime, lap.best);
    }
    EXPECT_EQ(d.currentLap, 3);
}

TEST(VehicleTrack, ALapCountsOncePerArrivalWhereverTheStartPointIs) {
    for (bool startOnFirstNode : {true, false}) {
        TrackWorld t;
        t.frames(3);
        HeldCar c(t);
        if (!startOnFirstNode) AIControl::manage->startPoint = Ref<SceneObject>(t.at("RaceSetup"));
        AIVehicle& d = c.driver;
        d.wrongNode = Ref<SceneObject>(node(t, 1));
        d.currentNode = Ref<SceneObject>(node(t, 1));
        d.getLap = false;
        const int before = d.currentLap;
        for (int i = 0; i < 6; ++i) {
            d.nextNode = {};
            d.AICarControl();
        }
        EXPECT_EQ(d.currentLap, before + 1) << (startOnFirstNode ? "start on node 1" : "start elsewhere");
    }
}

TEST(VehicleTrack, FiveNetStepsBackPutTheCarOnItsLastReachedNodeOneUp) {
    TrackWorld t;
    t.frames(3);
    HeldCar c(t);
    c.on(6, 7, 6);
    const float fronts[] = {45, 35, 25, 15};
    int expected = 1;
    for (float z : fronts) {
        c.frontAt(z);
        EXPECT_EQ(c.driver.carPreviousNodes, expected) << z;
        EXPECT_EQ(c.name(c.driver.currentNode), std::to_string(6 - expected)) << z;
        ++expected;
    }
    EXPECT_EQ(c.driver.nodeResets, 0);
    c.frontAt(5);  // the fifth plane behind
    // (Put back at node 6, the car is then far from the next node it had, node 3, and is put back
    // there once more in the same frame: the same place.)
    EXPECT_GE(c.driver.nodeResets, 1);
    EXPECT_EQ(c.driver.carPreviousNodes, 0);
    EXPECT_EQ(c.name(c.driver.currentNode), "6");
    EXPECT_EQ(c.name(c.driver.nextNode), "7");
    const cr::Vec3 p = c.car.transform().position();
    EXPECT_NEAR(p.z, 50.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.6f, 1e-4f);
}

TEST(VehicleTrack, TheLastReachedNodeNeverMovesBack) {
    TrackWorld t;
    t.frames(3);
    HeldCar c(t);
    c.on(6, 7, 6);
    struct Step {
        float front;
        const char* current;
        const char* wrong;
    };
    const Step steps[] = {
        {45, "5", "6"}, {35, "4", "6"},  // two steps back
        {45, "5", "6"}, {55, "6", "6"},  // forward again up to the last reached node: it stays
        {65, "7", "7"},                  // past its successor: it moves on
    };
    for (const Step& s : steps) {
        c.frontAt(s.front);
        EXPECT_EQ(c.name(c.driver.currentNode), s.current) << s.front;
        EXPECT_EQ(c.name(c.driver.wrongNode), s.wrong) << s.front;
    }
}

TEST(VehicleTrack, TheWrongWayFlagFollowsTheNoseUntilTheFinish) {
    TrackWorld t;
    t.frames(3);
    HeldCar c(t);
    cr::VehicleRaceUI& ui = *cr::VehicleRaceUI::instance();
    struct Case {
        float yaw;
        bool finished;
        bool wrongWay;
    };
    const Case cases[] = {{0, false, false}, {100, false, false}, {180, false, true}, {140, false, true},
                          {180, true, false}};
    for (const Case& k : cases) {
        c.on(3, 4, 3);
        ui.raceFinished = k.finished;
        c.frontAt(25, k.yaw);
        EXPECT_EQ(ui.wrongWay, k.wrongWay) << k.yaw << (k.finished ? " finished" : "");
    }
}

TEST(VehicleTrack, TheCameraCyclesItsViewsAndHoldsView4AfterTheFinish) {
    struct Case {
        int stored;
        bool clearViews;
        std::vector<int> cycle;  // Switch after each CameraSwitch from -1
    };
    const Case cases[] = {{-1, false, {0, 1, 2, -1}}, {-1, true, {0, -1}}};
    for (const Case& k : cases) {
        TrackWorld t("track.json", k.stored);
        t.frames(2);
        if (k.clearViews) AIControl::CurrentVehicle->cameraView.switchView.clear();
        VehicleCamera& cam = *VehicleCamera::manage;
        EXPECT_EQ(cam.Switch, -1);
        for (int expected : k.cycle) {
            cam.CameraSwitch();
            EXPECT_EQ(cam.Switch, expected);
        }
    }
    // After the finish: with two viewpoints view 4 is the far view; with five, the fifth viewpoint.
    for (int stored : {-1, 1}) {
        TrackWorld t("track.json", stored);
        t.frames(2);
        cr::VehicleRaceUI::instance()->raceFinished = true;
        t.frames(2);
        VehicleCamera& cam = *VehicleCamera::manage;
        cam.CameraSwitch();
        t.frames(1);
        EXPECT_EQ(cam.Switch, 4);
        const cr::Vec3 at = cam.transform().position();
        if (stored == 1) {
            EXPECT_EQ(at, AIControl::CurrentVehicle->object().transform().find("View4")->position());
        } else {
            EXPECT_EQ(at, cam.farCameraPosition);
        }
    }
}

TEST(VehicleTrack, TheFarViewpointStandsAboveTheSeventhNode) {
    TrackWorld t;
    t.frames(1);
    VehicleCamera& cam = *VehicleCamera::manage;
    EXPECT_TRUE(cam.farCameraView);
    const cr::Vec3 d = cam.farCameraPosition - node(t, 7).transform().position();
    EXPECT_LE(std::abs(d.x), 5.0f);
    EXPECT_LE(std::abs(d.z), 5.0f);
    EXPECT_GE(d.y, 5.0f);
    EXPECT_LE(d.y, 10.0f);
}

TEST(VehicleTrack, LineOfSightStopsAtAWallOnTheMaskOnly) {
    TrackWorld t;
    t.frames(2);
    SceneObject& wall = t.world().createObject("Wall");
    wall.transform().setPosition({0, 3, -4});
    wall.addComponent<cr::BoxCollider>().setSize({6, 6, 0.2f});
    VehicleCamera& cam = *VehicleCamera::manage;
    cam.currentDistance = 9;
    struct Case {
        int mask;
        float length;
    };
    for (const Case k : {Case{0, 9.0f}, Case{1 << 10, 9.0f}, Case{1, 3.9f}}) {
        cam.lineOfSightMask = k.mask;
        EXPECT_NEAR(cam.AdjustLineOfSight({0, 3, 0}, {0, 0, -1}), k.length, 1e-3f) << k.mask;
    }
}

TEST(VehicleTrack, TheMinimapStays25AboveTheMapPlane) {
    TrackWorld t;
    SceneObject& plane = t.world().createObject("MapPlane");
    plane.transform().setPosition({0, 2, 0});
    SceneObject& mapCam = t.world().createObject("MapCamera");
    auto& map = t.world().createObject("Map").addComponent<vehicles::MiniMap>();
    map.mapPlane = Ref<SceneObject>(plane);
    map.miniMapCamera = Ref<SceneObject>(mapCam);
    t.frames(3);
    HeldCar c(t);
    for (float y : {0.6f, 7.0f}) {
        c.car.transform().setPositionAndRotation({3, y, 14}, cr::eulerToQuat({0, 30, 0}));
        t.frames(1);
        const cr::Vec3 p = mapCam.transform().position();
        EXPECT_NEAR(p.y, 27.0f, 1e-4f) << y;
        EXPECT_NEAR(p.x, 3.0f, 1e-4f);
        EXPECT_NEAR(p.z, 14.0f, 1e-4f);
        const cr::Vec3 e = mapCam.transform().eulerAngles();
        EXPECT_NEAR(e.x, 90.0f, 0.01f);
        EXPECT_NEAR(std::fmod(e.y + e.z, 360.0f), 30.0f, 0.05f);  // at a pitch of 90, yaw and roll meet
    }
}

TEST(VehicleTrack, TheRunKeyClicksAButtonThatIsNotInteractable) {
    TrackWorld t;
    t.frames(2);
    SceneObject& o = t.world().createObject("ViewButton");
    auto& button = o.addComponent<cr::ui::Button>();
    button.interactable = false;
    button.onClick.push_back({Ref<SceneObject>(t.at("Main Camera")), "VehicleCamera", "CameraSwitch", {}, false});
    auto& run = o.addComponent<vehicles::RunButton>();
    t.frames(1);
    VehicleCamera& cam = *VehicleCamera::manage;
    run.onFrame();  // no key set: nothing
    run.keyPress = "c";
    run.onFrame();  // not pressed
    EXPECT_EQ(cam.Switch, -1);
    t.world().input().setKey("c", true);
    run.onFrame();
    EXPECT_EQ(cam.Switch, 0);
}

TEST(VehicleTrack, AuthoringNamesAndLinksThePathOverTwoPasses) {
    TrackWorld t;
    SceneObject& path = t.world().createObject("NewPath");
    auto& p = path.addComponent<vehicles::AIPath>();
    const char* names[] = {"b", "3", "x", "1"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& c = t.world().createObject(names[i], &path.transform());
        c.transform().setPosition({static_cast<float>(i) * 10, 0, static_cast<float>(i * i)});
    }
    auto nodeAt = [&](int i) -> AINode& { return path.transform().children()[static_cast<std::size_t>(i)]->object().require<AINode>(); };
    auto next = [&](int i) { return nodeAt(i).nextNode ? nodeAt(i).nextNode->name() : "none"; };
    auto prev = [&](int i) { return nodeAt(i).previousNode ? nodeAt(i).previousNode->name() : "none"; };
    p.onEditorDraw(t.debugLines());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(path.transform().children()[static_cast<std::size_t>(i)]->object().name(), std::to_string(i + 1));
        EXPECT_EQ(nodeAt(i).GizmosColor, p.pathColor);
    }
    // The first pass links back to names given earlier in the walk; forward links need the second.
    EXPECT_EQ(next(0), "none");
    EXPECT_EQ(prev(1), "1");
    p.onEditorDraw(t.debugLines());
    const char* nexts[] = {"2", "3", "4", "none"};
    const char* prevs[] = {"none", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(next(i), nexts[i]) << i;
        EXPECT_EQ(prev(i), prevs[i]) << i;
    }
    // The node pass turns each node toward its next; the last, with none, stays as it was.
    for (int i = 0; i < 4; ++i) nodeAt(i).onEditorDraw(t.debugLines());
    const cr::Vec3 f = nodeAt(1).transform().forward();
    const cr::Vec3 to = glm::normalize(nodeAt(2).transform().position() - nodeAt(1).transform().position());
    EXPECT_NEAR(glm::dot(f, to), 1.0f, 1e-5f);
    EXPECT_NEAR(cr::angleBetween(nodeAt(3).transform().rotation(), cr::Quat(1, 0, 0, 0)), 0.0f, 1e-4f);
}

TEST(VehicleTrack, TheDebugViewDrawsThePathAndBrakingNodesRed) {
    TrackWorld t;
    t.debugLines().setEnabled(true);
    AINode& braking = node(t, 5).require<AINode>();
    braking.GizmosColor = {0, 1, 0, 1};
    ASSERT_TRUE(braking.nodeSetting.brakeing);
    braking.onEditorDraw(t.debugLines());
    // The node is one solid ball of radius 1 at its place, in red: no lines.
    ASSERT_EQ(t.debugLines().spheres().size(), 1u);
    EXPECT_EQ(t.debugLines().spheres()[0].colour, (cr::Colour{1, 0, 0, 1}));
    EXPECT_EQ(t.debugLines().spheres()[0].radius, 1.0f);
    EXPECT_EQ(t.debugLines().spheres()[0].centre, braking.transform().position());
    EXPECT_TRUE(t.debugLines().lines().empty());
    t.at("Path").require<vehicles::AIPath>().onEditorDraw(t.debugLines());
    // Nine path segments in the path's colour (the last node has no next).
    ASSERT_EQ(t.debugLines().lines().size(), 9u);
    for (const auto& l : t.debugLines().lines()) EXPECT_EQ(l.colour, (cr::Colour{1, 0.5f, 0, 1}));
    t.debugLines().setEnabled(false);
    braking.onEditorDraw(t.debugLines());
    t.at("Path").require<vehicles::AIPath>().onEditorDraw(t.debugLines());
    // Nothing drawn while the debug view is off.
    EXPECT_TRUE(t.debugLines().lines().empty());
    EXPECT_TRUE(t.debugLines().spheres().empty());
}

}  // namespace
}  // namespace vehicletest
