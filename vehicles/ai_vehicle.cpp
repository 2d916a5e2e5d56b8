/*
 * Keeps the lap clock, follows the car from node to node and works out the driving values, once
 * per frame. The steps of AICarControl share the node handles and depend on their order: lap
 * counting sees the handles as the previous frame left them, node progress only raises goNextNode,
 * and the braking step then uses it to move nextNode on, so steering already aims at the new node.
 * onStart has to run first, since it fetches the controller that speed and aiDriven dereference.
 */
#include "vehicles/ai_vehicle.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheeled_vehicle.h"
#include "kits/vehicle/vehicle_control.h"
#include "kits/vehicle/vehicle_race_ui.h"
#include "vehicles/ai_control.h"
#include "vehicles/ai_node.h"

#include <algorithm>
#include <cmath>

namespace vehicles {

using cr::Ref;
using cr::SceneObject;
using cr::Vec3;

void AIVehicle::describe(cr::TypeRegistry& registry) {
    registry.component<AIVehicle>("AIVehicle")
        .field("steerSpeed", &AIVehicle::steerSpeed)
        .field("nextNodeDistance", &AIVehicle::nextNodeDistance)
        .field("frontPoint", &AIVehicle::frontPoint)
        .field("currentNode", &AIVehicle::currentNode)
        .field("nextNode", &AIVehicle::nextNode)
        .field("wrongNode", &AIVehicle::wrongNode)
        .field("currentLap", &AIVehicle::currentLap)
        .field("playerCurrentTime", &AIVehicle::playerCurrentTime)
        .field("playerBestTime", &AIVehicle::playerBestTime)
        .field("playerLastTime", &AIVehicle::playerLastTime)
        .field("AIAccel", &AIVehicle::AIAccel)
        .field("AISteer", &AIVehicle::AISteer)
        .field("AIBrake", &AIVehicle::AIBrake)
        .privateField("goNextNode", &AIVehicle::goNextNode)
        .privateField("getLap", &AIVehicle::getLap)
        .privateField("carPreviousNodes", &AIVehicle::carPreviousNodes)
        .privateField("targetAngle", &AIVehicle::targetAngle)
        .privateField("nodeResets", &AIVehicle::nodeResets);
}

// A smooth curve from 0 to 1: steerSpeed 1 gives t = 1/3 and a blend of 7/27, about 0.26. At 0 the
// steering never moves; from 3 upward it jumps straight to its target.
float AIVehicle::steerBlend(float steerSpeed) {
    const float t = std::clamp(steerSpeed / 3.0f, 0.0f, 1.0f);
    return 3 * t * t - 2 * t * t * t;
}

bool AIVehicle::brakesForTurn(float steer, float speed, bool brakingNode) {
    return steer != 0 && speed > 70 && brakingNode;
}

// The display is required: onFrame calls this first, so a scene without one throws before any
// driving is done.
cr::VehicleRaceUI& AIVehicle::ui() const {
    cr::VehicleRaceUI* ui = cr::VehicleRaceUI::instance();
    if (!ui) throw cr::MissingReference("the vehicle race display (VehicleRaceUI) of the scene");
    return *ui;
}

bool AIVehicle::aiDriven() const { return vehicleControl_->aiDriven; }

float AIVehicle::speed() const { return vehicleControl_->speed(); }

void AIVehicle::onStart() {
    currentLap = 0;
    vehicleControl_ = Ref<cr::VehicleControl>(object().getComponent<cr::VehicleControl>());
    // Both handles start on the same node. As goNextNode begins true, the first frame's step 5
    // moves nextNode on to the node after currentNode.
    currentNode = nextNode;
}

void AIVehicle::onFrame() {
    // Only the clock waits for the race to start; node tracking and steering run before that too.
    if (ui().raceStarted) playerCurrentTime += deltaTime();
    AICarControl();
}

void AIVehicle::AICarControl() {
    cr::VehicleRaceUI& race = ui();
    AIControl& setup = *AIControl::manage;

    // 1. Lap bookkeeping.
    if (wrongNode && wrongNode == setup.firstAINode && !getLap) {
        playerLastTime = playerCurrentTime;
        // The test sees the count before it is raised, so the first counted lap, 0 to 1, finishes
        // the race and later laps only add to the count.
        if (currentLap++ == 0) race.raceFinished = true;
        if (playerBestTime == 0 || playerCurrentTime < playerBestTime) playerBestTime = playerCurrentTime;
        // wrongNode stays on the first node for many frames; without this latch each of them would
        // count another lap.
        getLap = true;
        playerCurrentTime = 0;
    } else if (currentNode != setup.startPoint && currentNode != setup.firstAINode) {
        // Re-armed once the car has left the first node. (Left to the start point alone, a start
        // point off the first node would re-arm while the car still stands on it and count a lap
        // every other frame.)
        getLap = false;
    }

    // 2. What this frame works with.
    carPreviousNodes = std::clamp(carPreviousNodes, 0, 6);
    SceneObject* next = nextNode.get();
    if (next) {
        const Vec3 nextForward = next->transform().forward();
        const Vec3 nextPos = next->transform().position();
        SceneObject& front = *frontPoint;
        Vec3 f = front.transform().position();

        // 3. Wrong way: the orientations of the next node and the nose differ by over 120 degrees.
        const cr::Quat a = next->transform().rotation();
        const cr::Quat b = front.transform().rotation();
        // For unit quaternions the absolute dot product is the cosine of half the angle between
        // them, so 0.5 means 60 degrees doubled, 120. The absolute value is needed because a
        // quaternion and its negative are the same rotation.
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        race.wrongWay = std::abs(dot) < 0.5f && !race.raceFinished;

        // 4. Node progress.
        if (aiDriven()) {
            // The second condition stops a node from being reached again while both handles still
            // name it, as they do at the start.
            if (glm::length(nextPos - f) < nextNodeDistance && nextNode != currentNode) {
                wrongNode = currentNode = nextNode;
                goNextNode = true;
            }
        } else if (glm::dot(nextForward, nextPos - f) < 0) {
            // Beyond the plane through the next node across its facing: passed forward.
            currentNode = nextNode;
            // Passing a node forward takes back one backward step. The count may reach -1 here;
            // the clamp in the next frame brings it back to 0.
            --carPreviousNodes;
            if (SceneObject* w = wrongNode.get()) {
                // The reset node advances only to its direct follower. If it is node 7 and the car
                // has fallen back to 5, passing 6 and 7 leaves it at 7, and passing 8 moves it on.
                if (w->require<AINode>().nextNode == nextNode) wrongNode = nextNode;
            }
            goNextNode = true;
        } else {
            SceneObject& cur = *currentNode;
            const Vec3 curForward = cur.transform().forward();
            const Vec3 curPos = cur.transform().position();
            const Ref<SceneObject> prev = cur.require<AINode>().previousNode;
            // The nose is behind the current node's plane, so the car steps back one node, at most
            // one per frame. A node without a previous link ends the stepping.
            if (glm::dot(curForward, curPos - f) > 0 && prev && prev != currentNode) {
                ++carPreviousNodes;
                currentNode = prev;
                if (carPreviousNodes == 5) {
                    carPreviousNodes = 0;
                    nodeReset();
                }
                // Step 5 then makes nextNode the follower of the node stepped back to.
                goNextNode = true;
            }
        }
        // Read again because a reset just above may have moved the car. The distance is still
        // measured to the next node this frame began with, and at the default setting the limit is
        // 25 units.
        f = front.transform().position();
        if (glm::length(f - nextPos) > 5 * nextNodeDistance) {
            carPreviousNodes = 0;
            nodeReset();
        }
    }

    // 5. Braking and node advance.
    race.brakeWarning = false;
    // Without a current node, or one carrying an AINode, AIAccel keeps its last value and a
    // pending advance stays pending.
    if (SceneObject* cur = currentNode.get()) {
        if (AINode* node = cur->getComponent<AINode>()) {
            if (brakesForTurn(AISteer, speed(), node->nodeSetting.brakeing)) {
                AIAccel = -std::abs(AISteer);
                race.brakeWarning = true;
            } else {
                AIAccel = 0.2f;
            }
            if (goNextNode) {
                goNextNode = false;
                // At the end of an open path this becomes none; node progress and steering are
                // then skipped and AISteer holds its last value.
                nextNode = node->nextNode;
            }
        }
    }

    // 6. Steering toward the next node.
    if (SceneObject* n = nextNode.get()) {
        const Vec3 local = transform().inverseTransformPoint(n->transform().position());
        // A node at local x 5, z 5 lies at 45 degrees, a steering target of 0.75; from 0 with
        // steerSpeed 1, AISteer becomes about 0.19. The clamp limits the target to about 1.08
        // either way.
        targetAngle = std::clamp(std::atan2(local.x, local.z) * 57.29578f, -65.0f, 65.0f);
        const float s = steerBlend(steerSpeed);
        AISteer = AISteer * (1 - s) + (targetAngle / 60.0f) * s;
    }
}

// Does nothing until some node has been reached. The callers clear carPreviousNodes themselves.
void AIVehicle::nodeReset() {
    SceneObject* w = wrongNode.get();
    if (!w) return;
    ++nodeResets;
    if (auto* rb = object().getComponent<cr::Rigidbody>()) {
        rb->sleep();
        rb->markTeleport();
    }
    cr::Transform& t = transform();
    t.setRotation(w->transform().rotation());
    // One unit above the node, along the world's y axis.
    t.setPosition(w->transform().position() + Vec3(0, 1, 0));
    // The springs and wheels settle afresh where the car was put.
    if (auto* wheels = object().getComponent<cr::WheeledVehicle>()) wheels->reset();
    currentNode = wrongNode;
}

}  // namespace vehicles
