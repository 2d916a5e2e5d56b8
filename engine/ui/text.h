#pragma once
// A line or block of text (the clock, the coin total, labels). White text with an outline reads
// over any background.
#include "engine/ui/graphic.h"

#include <string>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace cr::ui {

class Text : public Graphic {
public:
    static void describe(TypeRegistry& registry);

    Text() { raycastTarget = false; }

    std::string text;
    FontFace font = FontFace::Regular;
    /// Reference pixels (the em height of a line).
    float fontSize = 32;
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    /// Break lines at spaces to fit the width; lines always break at '\n'.
    bool wrap = true;
    TextEffect effect = TextEffect::None;
    /// RGBA 0..1; the ART palette's dark panel colour by default.
    Colour effectColour{0.118f, 0.165f, 0.22f, 0.9f};
    /// Outline thickness or shadow offset, reference pixels.
    float effectSize = 2;

    void paint(UiPainter& painter, const PaintContext& ctx) override;
};

}  // namespace cr::ui
