#pragma once
// The viewer's little set: a hidden window on SDL's offscreen driver, grass, a wooden stand, the
// game's sun and sky, and a camera framed on the model. Renders a posed model to an image.
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tools/critters/viewer/model_bounds.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cr::critters {

struct StageShot {
    /// Degrees the model is turned about Y; 180 faces the camera, 90 shows its right side.
    float turn = 150;
    /// Degrees the camera looks down.
    float pitch = 12;
    /// Shown above the model (bold, outlined); empty for none.
    std::string label;
    /// A smaller line under the label; empty for none.
    std::string caption;
    /// Box (in the turned model's space) the camera frames instead of the model's own, so several
    /// shots share one scale.
    std::optional<Box> frame;
};

class ModelStage {
public:
    /// Opens the window (`width` x `height` pixels). Throws WindowError or RenderError.
    ModelStage(int width, int height);
    ~ModelStage();

    /// The model in `poses` (one per part) as the camera sees it.
    Image render(const ModelDesc& model, const std::vector<PartPose>& poses, const StageShot& shot);

    /// The root matrix render() uses for a turn of `turn` degrees.
    static glm::mat4 turnMatrix(float turn);

private:
    int width_, height_;
    // Declared first so it goes last: every GPU object below needs its context to be freed.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    MeshCache meshes_;
    std::unique_ptr<Mesh> ground_, stand_;
    Material grass_, wood_;
    std::unique_ptr<Font> font_;
};

}  // namespace cr::critters
