#include "engine/ui/image.h"

#include "engine/core/scene_object.h"
#include "engine/math/math.h"

#include <spdlog/spdlog.h>

namespace cr::ui {

bool Image::setSprite(const std::string& assetPath) {
    if (assetPath.empty()) {
        sprite = {};
        return true;
    }
    std::string err;
    auto s = Assets::instance().load<SpriteFile>(assetPath, err);
    if (!s) {
        spdlog::error("Image on '{}': {}", object().name(), err);
        return false;
    }
    sprite.path = assetPath;
    sprite.asset = std::move(s);
    return true;
}

void Image::paint(UiPainter& painter, const PaintContext& ctx) {
    ImagePaint p;
    p.rect = ctx.rect;
    p.colour = effectiveColour();
    if (p.colour.a <= 0) return;
    if (sprite) p.texture = sprite.path;
    p.cornerRadius = cornerRadius * ctx.scale;
    p.fill = fillMethod;
    p.fillAmount = fillMethod == FillMethod::None ? 1.0f : clamp01(fillAmount);
    if (p.fillAmount <= 0) return;
    p.fillOrigin = fillOrigin;
    p.fillClockwise = fillClockwise;
    painter.image(p);
}

}  // namespace cr::ui
