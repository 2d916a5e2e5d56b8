#include "engine/ui/text.h"

namespace cr::ui {

void Text::paint(UiPainter& painter, const PaintContext& ctx) {
    if (text.empty()) return;
    TextPaint p;
    p.rect = ctx.rect;
    p.text = text;
    p.font = font;
    p.size = fontSize * ctx.scale;
    p.colour = effectiveColour();
    if (p.colour.a <= 0) return;
    p.align = align;
    p.verticalAlign = verticalAlign;
    p.wrap = wrap;
    p.effect = effect;
    p.effectColour = effectColour;
    p.effectSize = effectSize * ctx.scale;
    painter.text(p);
}

}  // namespace cr::ui
