/*
 * Draws one posed model per call in a hidden window and reads the picture back. The constructor
 * sets up the window, renderer, ground, stand and font once; each render then measures the model,
 * settles the box to frame, submits the scene, draws it, adds text and reads the pixels. The
 * measuring and the drawing use the same root matrix, so the framed box matches what is drawn.
 */
#include "tools/critters/viewer/model_stage.h"

#include "engine/render/gpu_model.h"
#include "engine/render/primitives.h"
#include "engine/render/screenshot.h"
#include "engine/render/text.h"
#include "tools/critters/viewer/view_framing.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace cr::critters {

namespace {
// Sets both the stand's thickness and how far the ground is lowered, so the two change together.
constexpr float kStandHeight = 0.12f;
glm::vec4 hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}
}  // namespace

ModelStage::ModelStage(int width, int height) : width_(width), height_(height) {
    WindowDesc desc;
    desc.title = "Critter Rally model viewer";
    desc.width = width;
    desc.height = height;
    desc.hidden = true;
    desc.resizable = false;
    desc.vsync = false;
    desc.offscreenDriver = true;  // keeps SDL_VIDEODRIVER when the caller set one
    // The window comes before the renderer and meshes because they need its GL context.
    window_ = std::make_unique<Window>(desc);
    renderer_ = std::make_unique<Renderer>();
    ground_ = std::make_unique<Mesh>(makePlane(400, 400, 1));
    stand_ = std::make_unique<Mesh>(makeCylinder(0.5f, kStandHeight, 14));
    grass_.colour = hex(0x7FBF4D);
    wood_.colour = hex(0xB07A45);
    font_ = Font::load(systemFontPath(true));
}

ModelStage::~ModelStage() = default;

glm::mat4 ModelStage::turnMatrix(float turn) {
    return glm::rotate(glm::mat4(1), glm::radians(turn), glm::vec3(0, 1, 0));
}

Image ModelStage::render(const ModelDesc& model, const std::vector<PartPose>& poses, const StageShot& shot) {
    const glm::ivec2 size = window_->drawableSize();
    const glm::mat4 root = turnMatrix(shot.turn);
    // Measured even when a shared frame is given, because the stand and the frame's shift follow
    // this model.
    const Box own = posedBounds(model, poses, root);
    Box frame = shot.frame.value_or(own);
    if (shot.frame) {
        // A shared frame is centred on this model across the ground, at the same height.
        const glm::vec3 shift(own.centre().x - frame.centre().x, 0, own.centre().z - frame.centre().z);
        frame.min += shift;
        frame.max += shift;
    }
    // Leave room at the top for the label.
    if (!shot.label.empty()) frame.max.y += frame.size().y * (shot.caption.empty() ? 0.16f : 0.26f);
    // Keeps the ground level inside the frame; a model that reaches lower keeps its own bottom.
    frame.min.y = std::min(frame.min.y, -kStandHeight);

    GpuModel gpu(model, meshes_);
    renderer_->beginFrame(size.x, size.y);
    renderer_->submit({ground_.get(), &grass_, glm::translate(glm::mat4(1), {0, -kStandHeight, 0}), false});
    // A model 1 unit across gives 0.62, and the scale of twice that turns the stand's 0.5 into
    // 0.62.
    const float reach = std::max(own.size().x, own.size().z) * 0.62f;
    glm::mat4 stand = glm::translate(glm::mat4(1), {own.centre().x, -kStandHeight * 0.5f, own.centre().z});
    renderer_->submit({stand_.get(), &wood_, glm::scale(stand, {reach * 2, 1, reach * 2}), true});
    std::vector<glm::mat4> world;
    computePartMatrices(model, root, poses, world);
    gpu.submit(*renderer_, world, 1);
    const CameraDesc camera =
        frameBox(frame, static_cast<float>(size.x) / static_cast<float>(size.y), shot.pitch, 30.0f, 1.05f);
    renderer_->drawScene(camera);
    // Text is skipped when no font was loaded, and a caption is drawn only together with a label.
    if (!shot.label.empty() && font_) {
        TextStyle style;
        // Text sizes follow the image height: at 480 pixels the label is 48, its outline 3.84 and
        // the caption 26.4.
        style.size = static_cast<float>(size.y) * 0.1f;
        style.align = TextAlign::Centre;
        style.effect = TextEffect::Outline;
        style.effectSize = style.size * 0.08f;
        drawText(renderer_->sprites(), *font_, shot.label, {size.x * 0.5f, size.y * 0.04f}, style);
        if (!shot.caption.empty()) {
            TextStyle small = style;
            small.size = style.size * 0.55f;
            small.effectSize = small.size * 0.1f;
            drawText(renderer_->sprites(), *font_, shot.caption, {size.x * 0.5f, size.y * 0.04f + style.size * 1.1f},
                     small);
        }
    }
    renderer_->endFrame();
    // Read before presenting, since a buffer swap may leave the back buffer's contents undefined.
    Image image = readFramebuffer(size.x, size.y);
    window_->present();
    return image;
}

}  // namespace cr::critters
