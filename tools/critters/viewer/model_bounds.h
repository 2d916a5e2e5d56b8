#pragma once
// Where a posed model's surface reaches: the box around every vertex of every part, in the space
// of the model's root (world units). Used to frame the camera and to check proportions.
#include "engine/render/model.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace cr::critters {

struct Box {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 size() const { return max - min; }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
};

/// Measures one model in many poses; the part meshes are built once.
class ModelMeasure {
public:
    explicit ModelMeasure(const ModelDesc& model);

    /// The box around the model in `poses` (one per part; restPoses for the rest pose), after `root`.
    Box bounds(const std::vector<PartPose>& poses, const glm::mat4& root = glm::mat4(1)) const;
    /// The box around the parts at or under `path` only (nothing there: an empty box at the origin).
    Box partBounds(const std::vector<PartPose>& poses, const std::string& path) const;

private:
    Box measure(const std::vector<PartPose>& poses, const glm::mat4& root, const std::string& only) const;

    const ModelDesc& model_;
    std::vector<MeshData> meshes_;
};

/// ModelMeasure(model).bounds(poses, root), for a single look.
Box posedBounds(const ModelDesc& model, const std::vector<PartPose>& poses, const glm::mat4& root = glm::mat4(1));
/// ModelMeasure(model).partBounds(poses, path).
Box partBounds(const ModelDesc& model, const std::vector<PartPose>& poses, const std::string& path);

}  // namespace cr::critters
