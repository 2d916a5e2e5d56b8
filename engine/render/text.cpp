/*
 * Places text as glyph quads and draws them through a SpriteBatch. layoutText decodes the UTF-8,
 * splits it into lines and walks each line with a pen position, scaling the font's baked metrics
 * to the wanted size. drawText turns pixel widths into distance-field units and submits the quads
 * with an outline or over a shadow. drawTextInRect only picks the anchor that matches the
 * alignment, then calls drawText.
 */
#include "engine/render/text.h"

#include "engine/render/font.h"

#include <algorithm>

namespace cr {

std::vector<GlyphQuad> layoutText(const Font& font, std::string_view utf8, const glm::vec2& anchor,
                                  const TextStyle& style) {
    std::vector<GlyphQuad> quads;
    if (utf8.empty() || style.size <= 0) return quads;
    const std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    // Runs one step past the last character so the final line is stored without needing a newline.
    // "a\n" gives two lines, "a" and an empty one, and the empty one still counts towards the
    // block's height.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.push_back(std::u32string_view(text).substr(start, i - start));
            start = i + 1;
        }
    }
    const float lineHeight = font.lineHeight(style.size) * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = anchor.y;
    if (style.valign == TextVAlign::Middle) top -= blockHeight * 0.5f;
    if (style.valign == TextVAlign::Bottom) top -= blockHeight;
    // The em box is centred in the line so multi-line spacing does not push the first line down.
    const float lead = (lineHeight - font.lineHeight(style.size)) * 0.5f;
    // Glyph sizes, offsets and advances are in pixels at the bake size; this factor brings them to
    // the requested size.
    const float s = style.size / font.bakeSize();

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string_view line = lines[l];
        float width = font.lineWidth(line, style.size);
        float x = anchor.x;
        if (style.align == TextAlign::Centre) x -= width * 0.5f;
        if (style.align == TextAlign::Right) x -= width;
        // With a font line height of 24 and a line spacing of 1.5, lines are 36 apart and `lead`
        // is 6, so the first baseline is 6 plus the ascent below `top`.
        const float baseline = top + lineHeight * static_cast<float>(l) + lead + font.ascent(style.size);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.glyph(line[i]);
            // A glyph with no area, such as a space, gets no quad but still moves the pen.
            if (g.size.x > 0 && g.size.y > 0) {
                GlyphQuad q;
                q.min = glm::vec2(x, baseline) + g.offset * s;
                q.max = q.min + g.size * s;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                quads.push_back(q);
            }
            x += g.advance * s;
            if (i + 1 < line.size()) x += font.kerning(line[i], line[i + 1], style.size);
        }
    }
    return quads;
}

void drawText(SpriteBatch& batch, const Font& font, std::string_view utf8, const glm::vec2& anchor,
              const TextStyle& style) {
    if (utf8.empty()) return;
    // Distance units per screen pixel: the field spans `distanceRange` atlas pixels each way
    // around 0.5, and one screen pixel is bakeSize / size atlas pixels.
    const float perPixel = font.bakeSize() / (style.size * 2.0f * font.distanceRange());
    const Texture& atlas = font.texture();
    if (style.effect == TextEffect::Shadow) {
        // Laid out again at an offset anchor and submitted before the text, so the text covers its
        // shadow.
        auto shadow = layoutText(font, utf8, anchor + glm::vec2(style.effectSize), style);
        batch.glyphs(shadow, atlas, style.effectColour, glm::vec4(0), 0.0f, std::min(perPixel, 0.2f));
    }
    auto quads = layoutText(font, utf8, anchor, style);
    if (style.effect == TextEffect::Outline) {
        // The field holds only 0.5 on the outer side of the edge, so the outline stops at 0.45.
        // With 0.125 per pixel, 2 pixels give 0.25, while 4 would give 0.5 and are capped.
        float width = std::min(style.effectSize * perPixel, 0.45f);
        batch.glyphs(quads, atlas, style.colour, style.effectColour, width);
    } else {
        batch.glyphs(quads, atlas, style.colour);
    }
}

// Text too long for the rectangle is neither wrapped nor shrunk; it runs over the edges.
void drawTextInRect(SpriteBatch& batch, const Font& font, std::string_view utf8, const glm::vec4& rect,
                    const TextStyle& style) {
    glm::vec2 anchor(rect.x, rect.y);
    if (style.align == TextAlign::Centre) anchor.x += rect.z * 0.5f;
    if (style.align == TextAlign::Right) anchor.x += rect.z;
    if (style.valign == TextVAlign::Middle) anchor.y += rect.w * 0.5f;
    if (style.valign == TextVAlign::Bottom) anchor.y += rect.w;
    drawText(batch, font, utf8, anchor, style);
}

}  // namespace cr
