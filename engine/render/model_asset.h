#pragma once
// A model file as an asset (a model renderer's `model` field): the parsed parts, plus what the
// render system needs of them without a GPU (bounds for culling and visibility, the footprint for
// a blob shadow).
#include "engine/render/mesh_data.h"
#include "engine/render/model.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cr {

struct ModelAsset {
    ModelDesc desc;
    /// Per part: bounds of its shape's mesh (before meshScale); radius 0 for a shapeless pivot.
    std::vector<Bounds> partBounds;
    /// Per part: the meshScale as a matrix, applied after the part's own transform.
    std::vector<glm::mat4> meshScale;
    /// Half the larger of the rest pose's extents along X and Z (world units in the model's
    /// space): the radius of the ground it stands on.
    float footprintRadius = 0.5f;
    /// Top of the rest pose above its origin (world units in the model's space).
    float height = 1.0f;

    /// Builds the bounds and footprint of `desc`.
    static std::shared_ptr<ModelAsset> fromDesc(ModelDesc desc);
    /// Reads a model file; null with `error` ("file:line:column: message") when it cannot.
    static std::shared_ptr<ModelAsset> load(const std::filesystem::path& file, std::string& error);
};

/// Lets Assets load ModelAsset fields from model files. Safe to call more than once.
void registerModelAssets();

}  // namespace cr
