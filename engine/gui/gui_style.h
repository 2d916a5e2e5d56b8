#pragma once
// How an immediate-mode GUI label looks. A record, so a behaviour's style field is set in its
// scene file: {"textStyle": {"fontSize": 22, "align": "Centre", "effect": "Outline"}}.
#include "engine/math/math.h"
#include "engine/ui/painter.h"

namespace cr {

class TypeRegistry;

struct GuiStyle {
    static void describe(TypeRegistry& registry);

    /// Pixels (the em height of a line).
    float fontSize = 20;
    /// RGBA 0..1.
    Colour colour{1, 1, 1, 1};
    bool bold = false;
    ui::HorizontalAlign align = ui::HorizontalAlign::Left;
    ui::VerticalAlign verticalAlign = ui::VerticalAlign::Top;
    /// Break lines at spaces to fit the rectangle's width.
    bool wordWrap = true;
    /// Text outside the rectangle is cut off.
    bool clip = true;
    ui::TextEffect effect = ui::TextEffect::None;
    /// RGBA 0..1.
    Colour effectColour{0.118f, 0.165f, 0.22f, 0.9f};
    /// Outline thickness or shadow offset, pixels.
    float effectSize = 2;
};

}  // namespace cr
