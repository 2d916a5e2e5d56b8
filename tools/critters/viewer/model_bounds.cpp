/*
 * Measures posed models on the CPU by moving each mesh vertex through its part's world matrix. The
 * meshes are built once in part order, so one index picks the same part in the model, the meshes
 * and the matrices. Both public queries go through one routine, and the free functions build a
 * temporary measurer for each call.
 */
#include "tools/critters/viewer/model_bounds.h"

#include <glm/gtc/matrix_transform.hpp>

#include <limits>

namespace cr::critters {

namespace {

// The slash test keeps "arm" from claiming "armour/plate", which shares its first letters but is
// no child.
bool under(const std::string& path, const std::string& root) {
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

// Only a reference to the model is kept, so the model must outlive this object and keep its part
// list unchanged.
ModelMeasure::ModelMeasure(const ModelDesc& model) : model_(model) {
    for (const ModelPart& part : model.parts) meshes_.push_back(buildPartMesh(part.shape, part.params));
}

Box ModelMeasure::bounds(const std::vector<PartPose>& poses, const glm::mat4& root) const {
    return measure(poses, root, "");
}

Box ModelMeasure::partBounds(const std::vector<PartPose>& poses, const std::string& path) const {
    return measure(poses, glm::mat4(1), path);
}

Box ModelMeasure::measure(const std::vector<PartPose>& poses, const glm::mat4& root, const std::string& only) const {
    std::vector<glm::mat4> world;
    computePartMatrices(model_, root, poses, world);
    // Starts inside out, so the first vertex sets both corners.
    Box box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    bool any = false;
    for (std::size_t i = 0; i < model_.parts.size(); ++i) {
        const ModelPart& part = model_.parts[i];
        if (!only.empty() && !under(part.path, only)) continue;
        // The mesh scale sits on the right, so it acts on the vertices before the part's world
        // matrix.
        const glm::mat4 m = world[i] * glm::scale(glm::mat4(1), part.meshScale);
        for (const Vertex& v : meshes_[i].vertices) {
            const glm::vec3 p = glm::vec3(m * glm::vec4(v.position, 1));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
            any = true;
        }
    }
    return any ? box : Box{};
}

Box posedBounds(const ModelDesc& model, const std::vector<PartPose>& poses, const glm::mat4& root) {
    return ModelMeasure(model).bounds(poses, root);
}

Box partBounds(const ModelDesc& model, const std::vector<PartPose>& poses, const std::string& path) {
    return ModelMeasure(model).partBounds(poses, path);
}

}  // namespace cr::critters
