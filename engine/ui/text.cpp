/*
 * Turns a Text component into one TextPaint request. The layout supplies the rectangle and scale
 * through the context, and the painter does the line breaking and drawing.
 */
#include "engine/ui/text.h"

#include "engine/assets/field_codecs.h"

namespace cr::ui {

void Text::paint(UiPainter& painter, const PaintContext& ctx) {
    if (text.empty()) return;
    TextPaint p;
    p.rect = ctx.rect;
    p.text = text;
    p.font = font;
    // Reference pixels become window pixels: size 32 at scale 1.5 is drawn at 48. effectSize needs
    // the same step, or outlines would not grow with the letters.
    p.size = fontSize * ctx.scale;
    p.colour = effectiveColour();
    // Text with no opacity is dropped whole, along with its outline or shadow, whatever
    // effectColour says.
    if (p.colour.a <= 0) return;
    p.align = align;
    p.verticalAlign = verticalAlign;
    p.wrap = wrap;
    p.effect = effect;
    p.effectColour = effectColour;
    p.effectSize = effectSize * ctx.scale;
    painter.text(p);
}

void Text::describe(TypeRegistry& registry) {
    // The enumerations are registered ahead of the component whose fields use them. The strings
    // are separate from the C++ names, so a renamed enumerator leaves them unchanged.
    registry.enumeration<FontFace>("FontFace", {{"Regular", FontFace::Regular}, {"Bold", FontFace::Bold}});
    registry.enumeration<TextEffect>("TextEffect", {{"None", TextEffect::None}, {"Outline", TextEffect::Outline}, {"Shadow", TextEffect::Shadow}});
    registry.enumeration<VerticalAlign>("VerticalAlign", {{"Top", VerticalAlign::Top}, {"Middle", VerticalAlign::Middle},
                                                          {"Bottom", VerticalAlign::Bottom}});
    registry.enumeration<HorizontalAlign>("HorizontalAlign", {{"Left", HorizontalAlign::Left}, {"Centre", HorizontalAlign::Centre},
                                                              {"Right", HorizontalAlign::Right}});
    registry.component<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("align", &Text::align)
        .field("verticalAlign", &Text::verticalAlign)
        .field("wrap", &Text::wrap)
        .field("effect", &Text::effect)
        .field("effectColour", &Text::effectColour)
        .field("effectSize", &Text::effectSize);
}

}  // namespace cr::ui
