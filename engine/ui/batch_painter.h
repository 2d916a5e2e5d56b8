#pragma once
// The retained UI painted with the renderer's 2D layer: images become sprite-batch quads (rounded,
// tinted, filled), text goes through the distance-field fonts (DejaVu Sans regular and bold).
// Needs a current GL context; the renderer's frame must have begun (Renderer::beginFrame).
//
// At the end of the UI it flushes the 2D layer, so the immediate-mode GUI drawn after it in the
// same frame lands on top.
#include "engine/ui/painter.h"

#include <future>
#include <memory>
#include <string>
#include <unordered_map>

namespace cr {
class Font;
class Renderer;
class SpriteBatch;
class Texture;
}  // namespace cr

namespace cr::ui {

class BatchPainter final : public UiPainter {
public:
    /// Starts baking both faces on worker threads at once: a bake takes a good part of a second on
    /// a phone, and a face first needed mid-race (the countdown's bold digits) must not stall a frame.
    explicit BatchPainter(Renderer& renderer);
    ~BatchPainter() override;

    void image(const ImagePaint& p) override;
    void text(const TextPaint& p) override;
    float textWidth(std::string_view utf8, FontFace font, float size) override;
    void end() override;
    void prepare(const std::string& texture) override { this->texture(texture); }

    /// The texture of a picture by asset path (loaded once); nullptr, logged once, when it cannot be.
    const Texture* texture(const std::string& assetPath);
    const Font* font(FontFace face);

private:
    Renderer& renderer_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::future<std::unique_ptr<Font>> baking_[2];
    std::unique_ptr<Font> fonts_[2];
    bool fontTried_[2] = {false, false};
};

}  // namespace cr::ui
