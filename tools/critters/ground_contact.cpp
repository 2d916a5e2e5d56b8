#include "tools/critters/ground_contact.h"

#include "tools/critters/critter_parts.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cr::critters {

namespace {

// The model files' Euler order: Z first, then X, then Y.
glm::mat4 turn(const glm::vec3& d) {
    const glm::quat q = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0)) *
                        glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return glm::mat4_cast(q);
}

// Local pose of `part` with the joints the pose drives.
glm::mat4 localMatrix(const PartDef& part, const RigPose& pose) {
    const std::string path = part.path();
    glm::vec3 position = part.position, rotation = part.rotation;
    if (path == parts::kBody) {
        position = pose.bodyPosition;
        rotation = pose.body;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (path == parts::kLegs[i]) rotation = pose.hips[i];
        if (path == parts::knee(i)) rotation = pose.knees[i];
    }
    return glm::translate(glm::mat4(1), position) * turn(rotation);
}

glm::mat4 worldMatrix(const PartList& parts, const PartDef& part, const RigPose& pose) {
    const glm::mat4 local = localMatrix(part, pose);
    if (part.parent.empty()) return local;
    return worldMatrix(parts, *parts.find(part.parent), pose) * local;
}

// Lowest world y of a part's shape placed by `m`: the shape's support in the downward direction.
float lowestOf(const PartDef& part, const glm::mat4& m) {
    const glm::vec3 centre(m[3]);
    // Row y of the linear map from the shape's own space (mesh scale included) to the world.
    const glm::vec3 row = glm::vec3(m[0][1], m[1][1], m[2][1]) * part.meshScale;
    switch (part.shape) {
    case Shape::Sphere:
        return centre.y - 0.5f * glm::length(row);
    case Shape::Capsule: {
        const float half = std::max(0.0f, part.height * 0.5f - part.radius);
        return centre.y - std::abs(row.y) * half - part.radius * glm::length(row);
    }
    case Shape::Cylinder:
    case Shape::Cone:
        return centre.y - std::abs(row.y) * part.height * 0.5f - part.radius * std::hypot(row.x, row.z);
    case Shape::Cube:
    case Shape::Lathe:
        // The unit box around the shape: never above its true lowest point.
        return centre.y - 0.5f * (std::abs(row.x) + std::abs(row.y) + std::abs(row.z));
    case Shape::None:
        break;
    }
    return std::numeric_limits<float>::max();
}

}  // namespace

float lowestLegPoint(const PartList& parts, const RigPose& pose) {
    float lowest = std::numeric_limits<float>::max();
    for (const PartDef& part : parts.parts()) {
        if (part.shape == Shape::None) continue;
        const std::string path = part.path();
        bool leg = false;
        for (const std::string& hip : parts::kLegs) leg = leg || path.compare(0, hip.size() + 1, hip + "/") == 0;
        if (leg) lowest = std::min(lowest, lowestOf(part, worldMatrix(parts, part, pose)));
    }
    return lowest;
}

void keepFeetOnOrAboveGround(const PartList& parts, RigPose& pose) {
    const float lowest = lowestLegPoint(parts, pose);
    if (lowest < 0) pose.bodyPosition.y -= lowest;
}

}  // namespace cr::critters
