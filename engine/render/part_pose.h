#pragma once
// Local poses of a model's parts and the world matrices they make. Animation clips change the
// poses; the renderer draws the matrices.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace cr {

struct ModelDesc;

struct PartPose {
    /// Relative to the parent part (world units).
    glm::vec3 position{0};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 scale{1};
};

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied Z, then X, then Y.
glm::quat eulerDegreesToQuat(const glm::vec3& degrees);
/// Translation * rotation * scale.
glm::mat4 poseMatrix(const PartPose& pose);

/// The poses written in the model file.
std::vector<PartPose> restPoses(const ModelDesc& model);
/// World matrix of every part: `root` times the chain of parent poses. `poses` has one entry per
/// part (fewer: the rest pose fills in). `world` is resized to the part count.
void computePartMatrices(const ModelDesc& model, const glm::mat4& root, const std::vector<PartPose>& poses,
                         std::vector<glm::mat4>& world);

}  // namespace cr
