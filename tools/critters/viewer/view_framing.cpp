/*
 * Works out the camera position from the box's corners, taken relative to its centre, and then
 * sets the clip planes from the resulting distance.
 */
#include "tools/critters/viewer/view_framing.h"

#include "engine/render/part_pose.h"

#include <algorithm>
#include <cmath>

namespace cr::critters {

CameraDesc frameBox(const Box& box, float aspect, float pitchDegrees, float fieldOfViewDegrees, float margin) {
    CameraDesc c;
    c.fieldOfView = fieldOfViewDegrees;
    c.rotation = eulerDegreesToQuat({pitchDegrees, 0, 0});
    const glm::vec3 forward = cameraForward(c);
    const glm::vec3 half = box.size() * 0.5f;
    // Fit the box's eight corners: each needs a distance at which it lies inside both half-angles.
    const float tanV = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f) / margin;
    const float tanH = tanV * aspect;
    const glm::vec3 up = c.rotation * glm::vec3(0, 1, 0), right = c.rotation * glm::vec3(1, 0, 0);
    float distance = 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, so i = 5 is (+x, -y, +z).
        const glm::vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        const float depth = glm::dot(corner, forward);
        // A corner lies distance + depth ahead of the camera, so its offset fits when offset /
        // (distance + depth) <= tan; solving for distance gives this bound, and the largest one
        // wins.
        distance = std::max(distance, std::abs(glm::dot(corner, up)) / tanV - depth);
        distance = std::max(distance, std::abs(glm::dot(corner, right)) / tanH - depth);
    }
    c.position = box.centre() - forward * distance;
    c.nearClip = std::max(0.05f, distance * 0.2f);
    c.farClip = distance * 40.0f + 50.0f;
    return c;
}

}  // namespace cr::critters
