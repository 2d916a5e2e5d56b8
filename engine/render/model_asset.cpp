/*
 * Prepares a parsed model for use without a GPU and plugs model loading into Assets. fromDesc
 * measures each part's shape, then places the boxes in the rest pose to get the height and
 * footprint. load wraps it for files and turns a ModelFileError into a message.
 */
#include "engine/render/model_asset.h"

#include "engine/assets/assets.h"
#include "engine/render/part_pose.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace cr {

std::shared_ptr<ModelAsset> ModelAsset::fromDesc(ModelDesc desc) {
    auto a = std::make_shared<ModelAsset>();
    a->desc = std::move(desc);
    const std::size_t n = a->desc.parts.size();
    a->partBounds.resize(n);
    a->meshScale.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ModelPart& p = a->desc.parts[i];
        a->meshScale[i] = glm::scale(glm::mat4(1), p.meshScale);
        if (p.shape != PartShape::None) a->partBounds[i] = computeBounds(buildPartMesh(p.shape, p.params));
    }
    std::vector<glm::mat4> world;
    computePartMatrices(a->desc, glm::mat4(1), restPoses(a->desc), world);
    float lo = std::numeric_limits<float>::max();
    // The limits start inside out, so the first corner replaces them. With no shaped part they
    // stay that way, and the checks below keep the default sizes.
    glm::vec2 mn(lo), mx(-lo);
    float top = -lo;
    for (std::size_t i = 0; i < n; ++i) {
        if (a->desc.parts[i].shape == PartShape::None) continue;
        const Bounds& b = a->partBounds[i];
        // meshScale joins in here and not in the world matrices, which children inherit.
        const glm::mat4 m = world[i] * a->meshScale[i];
        // The bits of c pick a corner: 5 means max x, min y, max z.
        for (int c = 0; c < 8; ++c) {
            glm::vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
            glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1));
            mn = glm::min(mn, glm::vec2(w.x, w.z));
            mx = glm::max(mx, glm::vec2(w.x, w.z));
            top = std::max(top, w.y);
        }
    }
    if (top > 0) a->height = top;
    if (mx.x >= mn.x) a->footprintRadius = 0.5f * std::max(mx.x - mn.x, mx.y - mn.y);
    return a;
}

std::shared_ptr<ModelAsset> ModelAsset::load(const std::filesystem::path& file, std::string& error) {
    try {
        return fromDesc(loadModelFile(file.string()));
    } catch (const ModelFileError& e) {
        error = e.what();
        return nullptr;
    }
}

void registerModelAssets() {
    if (Assets::instance().hasLoader<ModelAsset>()) return;
    Assets::instance().setLoader<ModelAsset>(
        [](const std::filesystem::path& f, std::string& e) { return ModelAsset::load(f, e); });
}

}  // namespace cr
