// The track behaviours' rules as tables of cases: lap times, steering, braking, the camera's views
// and fields of view, FormatSeconds, and the controller's reading of input and of the driver.
#include "kits/vehicle/lap_time.h"
#include "kits/vehicle/vehicle_control.h"
#include "vehicles/ai_vehicle.h"
#include "vehicles/format_seconds_script.h"
#include "vehicles/vehicle_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vehicles::AIVehicle;
using vehicles::FormatSecondsScript;
using vehicles::VehicleCamera;

TEST(VehicleRules, FormatSecondsCutsToHundredthsAndGrowsTheMinutes) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hundredths are cut, not rounded: 59.999 stays at 00:59.99, where rounding would carry it to
    // 01:00.00. At 6000 s the minutes take a third digit instead of turning into hours.
    const Case cases[] = {
        {0.0f, "00:00.00"},  {75.5f, "01:15.50"}, {59.999f, "00:59.99"}, {6000.0f, "100:00.00"},
        // Single-precision products just under a whole number lose one hundredth.
        {0.53f, "00:00.52"}, {2.1f, "00:02.09"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSecondsScript::FormatSeconds(c.seconds), c.text) << c.seconds;
    // A clock past what 32 bits of hundredths hold shows the largest time instead of garbage.
    EXPECT_EQ(cr::formatLapTime(1e12f), cr::formatLapTime(2.2e7f));
    // Converting NaN to an integer is undefined in C++, so it can't go through the usual
    // arithmetic; it has to read as zero time.
    EXPECT_EQ(cr::formatLapTime(std::numeric_limits<float>::quiet_NaN()), "00:00.00");
}

TEST(VehicleRules, SteeringMovesByTheSmoothstepOfSteerSpeed) {
    struct Case {
        float steerSpeed;
        float blend;
    };
    // The blend is t * t * (3 - 2t) with t = steerSpeed / 3 held to 0..1. A speed of 1 gives 1/9 *
    // 7/3 = 7/27 and 1.5 gives one half; from 3 up it stays 1, and negative speeds give 0.
    const Case cases[] = {{1.0f, 7.0f / 27.0f}, {3.0f, 1.0f}, {4.5f, 1.0f}, {0.0f, 0.0f}, {-2.0f, 0.0f}, {1.5f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(AIVehicle::steerBlend(c.steerSpeed), c.blend, 1e-6f) << c.steerSpeed;
}

TEST(VehicleRules, BrakingForATurnIsStrictlyAbove70) {
    struct Case {
        float steer, speed;
        bool brakingNode, brakes;
    };
    // Three conditions must hold together: a braking node, some steering to either side, and a
    // speed above 70. The last two cases each drop one of them at a speed of 120, and neither
    // brakes.
    const Case cases[] = {
        {0.3f, 70.0f, true, false}, {0.3f, 70.01f, true, true}, {-0.3f, 120, true, true},
        {0.0f, 120, true, false},  {0.3f, 120, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIVehicle::brakesForTurn(c.steer, c.speed, c.brakingNode), c.brakes)
            << c.steer << " " << c.speed << " " << c.brakingNode;
}

TEST(VehicleRules, ChaseAndFarFieldsOfView) {
    struct Case {
        float input;
        bool far;
        float fov;
    };
    // The chase view widens by a degree for every 10 of input, from 60 up to a limit of 90: 150
    // gives 75. The far view narrows by half a degree per unit, from 50 down to 10: 40 gives 30,
    // and 80 already reaches the limit.
    const Case cases[] = {
        {0, false, 60}, {150, false, 75}, {300, false, 90}, {500, false, 90},
        {80, true, 10}, {0, true, 50},   {40, true, 30},   {200, true, 10},
    };
    for (const Case& c : cases) {
        const float fov = c.far ? VehicleCamera::farFieldOfView(c.input) : VehicleCamera::chaseFieldOfView(c.input);
        EXPECT_FLOAT_EQ(fov, c.fov) << c.input << (c.far ? " far" : " chase");
    }
}

TEST(VehicleRules, TheControllerReadsAxesAndTheDriver) {
    using Inputs = cr::VehicleControl::Inputs;
    struct Case {
        const char* name;
        Inputs in;
        // Listed as throttle, brake, steer.
        Inputs expected;
    };
    // Pushing against the rolling direction brakes: -0.6 at speed 10 becomes a brake of 0.6 and no
    // throttle. A speed of 0.1 counts as standing still, so -1 there is reverse throttle. The
    // brake flag replaces the throttle with a full brake but leaves the steering. From the driver,
    // a negative throttle of -0.4 turns into a brake of 0.4, and a steer of 1.08 is held to 1.
    const Case cases[] = {
        {"full ahead", cr::VehicleControl::fromAxes(1, 0.5f, false, 3), {1, 0, 0.5f}},
        {"back while rolling forward brakes", cr::VehicleControl::fromAxes(-0.6f, 0, false, 10), {0, 0.6f, 0}},
        {"back at a standstill reverses", cr::VehicleControl::fromAxes(-1, 0, false, 0.1f), {-1, 0, 0}},
        {"ahead while rolling back brakes", cr::VehicleControl::fromAxes(1, 0, false, -4), {0, 1, 0}},
        {"the brake key wins", cr::VehicleControl::fromAxes(1, -1, true, 10), {0, 1, -1}},
        {"the driver cruising", cr::VehicleControl::fromDriver(0.2f, 1.08f, false, 1), {0.2f, 0, 1}},
        {"the driver braking for a turn", cr::VehicleControl::fromDriver(-0.4f, -0.4f, false, 1), {0, 0.4f, -0.4f}},
        {"the driver's brake", cr::VehicleControl::fromDriver(0.2f, 0, true, 1), {0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.in.throttle, c.expected.throttle) << c.name;
        EXPECT_FLOAT_EQ(c.in.brake, c.expected.brake) << c.name;
        EXPECT_FLOAT_EQ(c.in.steer, c.expected.steer) << c.name;
    }
}

}  // namespace
