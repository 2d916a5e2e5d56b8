#pragma once
// A rectangle of colour or a picture: panels (rounded, translucent), icons, gauges. With a fill
// method only part of it shows (the countdown and stamina gauges).
#include "engine/assets/assets.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_file.h"

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace cr::ui {

class Image : public Graphic {
public:
    static void describe(TypeRegistry& registry);

    /// Picture drawn tinted by the colour; none draws the plain colour.
    AssetRef<SpriteFile> sprite;
    /// Rounded corners, reference pixels; half the smaller side gives a pill or a disc.
    float cornerRadius = 0;
    FillMethod fillMethod = FillMethod::None;
    /// 0..1 of the image that shows (values outside are taken as 0 or 1).
    float fillAmount = 1;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// Sets the picture by asset path (empty: none). Returns false, and keeps the old one, when the
    /// file is missing or is not a picture.
    bool setSprite(const std::string& assetPath);

    void paint(UiPainter& painter, const PaintContext& ctx) override;
};

}  // namespace cr::ui
