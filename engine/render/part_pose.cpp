/*
 * Turns the local poses of a model's parts into world matrices. Each pose becomes one matrix, and
 * a part's world matrix is its parent's times its own, starting from the root the caller passes.
 * The list from restPoses can be altered and handed to computePartMatrices.
 */
#include "engine/render/part_pose.h"

#include "engine/render/model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cr {

glm::quat eulerDegreesToQuat(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    // Z first, then X, then Y: the rightmost factor acts first.
    return glm::normalize(qy * qx * qz);
}

glm::mat4 poseMatrix(const PartPose& p) {
    glm::mat4 m = glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(p.rotation);
    return glm::scale(m, p.scale);
}

std::vector<PartPose> restPoses(const ModelDesc& model) {
    std::vector<PartPose> out;
    out.reserve(model.parts.size());
    for (const ModelPart& p : model.parts) out.push_back(p.pose);
    return out;
}

void computePartMatrices(const ModelDesc& model, const glm::mat4& root, const std::vector<PartPose>& poses,
                         std::vector<glm::mat4>& world) {
    // Sized before the loop, so the parent reference taken below stays valid while entries are
    // written.
    world.resize(model.parts.size());
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // With 2 poses for 5 parts, parts 2 to 4 use the model's own pose.
        const PartPose& pose = i < poses.size() ? poses[i] : part.pose;
        // Parents come before children in the list, so the parent's matrix is already done.
        const glm::mat4& parent = part.parent >= 0 ? world[static_cast<std::size_t>(part.parent)] : root;
        world[i] = parent * poseMatrix(pose);
    }
}

}  // namespace cr
