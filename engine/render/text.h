#pragma once
// Laying out and drawing text with a distance-field Font: alignment, line breaks, colour, and an
// outline or drop shadow so white text reads over any background.
#include "engine/render/sprite_batch.h"

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace cr {

class Font;

enum class TextAlign { Left, Centre, Right };
enum class TextVAlign { Top, Middle, Bottom };
enum class TextEffect { None, Outline, Shadow };

struct TextStyle {
    /// Pixel height of a line's em box (the bake size of the font is only its quality).
    float size = 24.0f;
    /// RGBA 0..1.
    glm::vec4 colour{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    TextEffect effect = TextEffect::None;
    /// Outline or shadow colour, RGBA 0..1.
    glm::vec4 effectColour{0.10f, 0.12f, 0.16f, 0.9f};
    /// Outline thickness or shadow offset (down and right), pixels.
    float effectSize = 2.0f;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
};

/// Glyph quads of `text` placed around `anchor` (pixels, top-left origin): `align` says whether the
/// anchor is the left end, the centre or the right end of each line; `valign` whether it is the top,
/// the middle or the bottom of the whole block.
std::vector<GlyphQuad> layoutText(const Font& font, std::string_view utf8, const glm::vec2& anchor,
                                  const TextStyle& style);

/// Draws `text` at `anchor` as layoutText places it.
void drawText(SpriteBatch& batch, const Font& font, std::string_view utf8, const glm::vec2& anchor,
              const TextStyle& style);
/// Draws `text` aligned inside `rect` (x, y, width, height in pixels).
void drawTextInRect(SpriteBatch& batch, const Font& font, std::string_view utf8, const glm::vec4& rect,
                    const TextStyle& style);

}  // namespace cr
