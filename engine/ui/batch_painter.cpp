/*
 * Turns paint requests into sprites and text on the renderer's 2D batch. Pictures load on first
 * use and fonts bake on worker threads from construction; both are then kept by the painter, so
 * the raw pointers it hands out last as long as it does. Images and text go to the same batch in
 * call order, and end() flushes it. The helpers at the top translate the UI's enums and colours
 * into the renderer's.
 */
#include "engine/ui/batch_painter.h"
#include "engine/ui/wrap_text.h"

#include "engine/assets/assets.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"

#include <spdlog/spdlog.h>

namespace cr::ui {

namespace {

glm::vec4 vec(const Colour& c) { return {c.r, c.g, c.b, c.a}; }

cr::FillMethod toRender(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal: return cr::FillMethod::Horizontal;
        case FillMethod::Vertical: return cr::FillMethod::Vertical;
        case FillMethod::Radial360: return cr::FillMethod::Radial360;
        case FillMethod::None: break;
    }
    // None, and a value with no case above, comes out as None.
    return cr::FillMethod::None;
}

cr::TextAlign toRender(HorizontalAlign a) {
    return a == HorizontalAlign::Centre ? cr::TextAlign::Centre : a == HorizontalAlign::Right ? cr::TextAlign::Right : cr::TextAlign::Left;
}

cr::TextVAlign toRender(VerticalAlign a) {
    return a == VerticalAlign::Middle ? cr::TextVAlign::Middle : a == VerticalAlign::Bottom ? cr::TextVAlign::Bottom : cr::TextVAlign::Top;
}

cr::TextEffect toRender(TextEffect e) {
    return e == TextEffect::Outline ? cr::TextEffect::Outline : e == TextEffect::Shadow ? cr::TextEffect::Shadow : cr::TextEffect::None;
}

}  // namespace

BatchPainter::BatchPainter(Renderer& renderer) : renderer_(renderer) {
    // Baked large once: titles at 72 pixels stay crisp, small labels come from the same atlas. The
    // bake reads a file and computes distances, nothing of GL, so it runs beside the game's start.
    for (int i = 0; i < 2; ++i)
        baking_[i] = std::async(std::launch::async, [bold = i == 1] { return Font::load(systemFontPath(bold), 48.0f); });
}

// Waits for a bake that font() has not collected; valid() is false once font() has taken the
// result.
BatchPainter::~BatchPainter() {
    for (auto& b : baking_)
        if (b.valid()) b.wait();
}

const Texture* BatchPainter::texture(const std::string& assetPath) {
    if (auto it = textures_.find(assetPath); it != textures_.end()) return it->second.get();
    std::unique_ptr<Texture> tex;
    const auto file = Assets::instance().resolve(assetPath);
    if (!file.empty()) {
        TextureOptions o;
        o.mipmaps = false;
        tex = Texture::fromFile(file.string(), o);
    }
    if (!tex) spdlog::error("UI picture \"{}\" cannot be loaded", assetPath);
    const Texture* out = tex.get();
    // A failed load is stored too, as null, so later calls find the entry and neither try the file
    // again nor log again. The raw pointer is taken before this move empties tex.
    textures_[assetPath] = std::move(tex);
    return out;
}

const Font* BatchPainter::font(FontFace face) {
    const int i = face == FontFace::Bold ? 1 : 0;
    // A future gives its result once, so the flag goes up before get() and later calls only read
    // fonts_, even when the bake gave null. The first call for a face blocks until its bake is
    // done.
    if (!fontTried_[i]) {
        fontTried_[i] = true;
        fonts_[i] = baking_[i].get();
    }
    return fonts_[i].get();
}

void BatchPainter::image(const ImagePaint& p) {
    SpriteDesc s;
    s.position = {p.rect.x, p.rect.y};
    s.size = {p.rect.width, p.rect.height};
    s.pivot = {0, 0};
    s.colour = vec(p.colour);
    if (!p.texture.empty()) s.texture = texture(p.texture);
    s.cornerRadius = p.cornerRadius;
    s.fill.method = toRender(p.fill);
    s.fill.amount = p.fillAmount;
    s.fill.origin = p.fillOrigin;
    s.fill.clockwise = p.fillClockwise;
    renderer_.sprites().draw(s);
}

void BatchPainter::text(const TextPaint& p) {
    const Font* f = font(p.font);
    if (!f || p.size <= 0) return;
    TextStyle style;
    style.size = p.size;
    style.colour = vec(p.colour);
    style.align = toRender(p.align);
    style.valign = toRender(p.verticalAlign);
    style.effect = toRender(p.effect);
    style.effectColour = vec(p.effectColour);
    style.effectSize = p.effectSize;
    // Lines are measured with the font and size that draw them, so the breaks fit the text as
    // shown.
    const std::string shown =
        p.wrap ? wrapText(p.text, p.rect.width, [&](const std::string& line) { return f->measure(line, p.size).x; }) : p.text;
    drawTextInRect(renderer_.sprites(), *f, shown, {p.rect.x, p.rect.y, p.rect.width, p.rect.height}, style);
}

float BatchPainter::textWidth(std::string_view utf8, FontFace face, float size) {
    const Font* f = font(face);
    // Without a font the base class's width is used, so layout still gets a number.
    return f ? f->measure(utf8, size).x : UiPainter::textWidth(utf8, face, size);
}

void BatchPainter::end() { renderer_.flush2D(); }

}  // namespace cr::ui
