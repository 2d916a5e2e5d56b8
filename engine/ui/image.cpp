/*
 * Builds one paint request per image from its fields and the frame's rectangle, and swaps its
 * picture on request. Nothing is sent to the painter when the image would be invisible.
 */
#include "engine/ui/image.h"

#include "engine/assets/field_codecs.h"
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
    // Loaded into a local first, so a failure leaves both the old path and the old asset in place.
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
    // The radius is in reference pixels while the rectangle is already in window pixels: 16 at
    // scale 1.5 becomes 24.
    p.cornerRadius = cornerRadius * ctx.scale;
    p.fill = fillMethod;
    // Without a fill method the amount is ignored, so a leftover fillAmount of 0 does not hide the
    // image.
    p.fillAmount = fillMethod == FillMethod::None ? 1.0f : clamp01(fillAmount);
    if (p.fillAmount <= 0) return;
    p.fillOrigin = fillOrigin;
    p.fillClockwise = fillClockwise;
    painter.image(p);
}

void Image::describe(TypeRegistry& registry) {
    registry.enumeration<FillMethod>("FillMethod", {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal},
                                                    {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
    registry.component<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("cornerRadius", &Image::cornerRadius)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise);
}

}  // namespace cr::ui
