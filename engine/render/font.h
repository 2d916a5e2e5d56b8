#pragma once
// Fonts baked with stb_truetype into a signed-distance atlas, so one bake draws crisp text at any
// size and outlines cost nothing extra. Measuring needs no GPU; the atlas texture is uploaded the
// first time it is drawn.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cr {

class Texture;

/// Path of a DejaVu Sans face on this system (`bold` for titles).
std::string systemFontPath(bool bold = false);

/// Code points of a UTF-8 string; a broken byte sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

struct Glyph {
    /// Quad relative to the pen on the baseline, in pixels at the bake size (y down).
    glm::vec2 offset{0};
    glm::vec2 size{0};
    /// Pen advance, pixels at the bake size.
    float advance = 0;
    /// Atlas coordinates (v0 top).
    glm::vec2 uvMin{0}, uvMax{0};
};

class Font {
public:
    /// Bakes a TrueType file; `bakeSize` is the pixel height the atlas is made at. Logs and returns
    /// null when the file cannot be read or is not a font.
    static std::unique_ptr<Font> load(const std::string& path, float bakeSize = 40.0f);
    static std::unique_ptr<Font> fromMemory(std::vector<unsigned char> ttf, float bakeSize = 40.0f);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float bakeSize() const { return bakeSize_; }
    /// Distance-field reach (atlas pixels): an outline can be at most this wide at the bake size.
    float distanceRange() const { return padding_; }
    /// Baseline-to-baseline distance, ascent above the baseline, descent below it (positive),
    /// all pixels at `size` pixels.
    float lineHeight(float size) const { return lineGap_ * size / bakeSize_; }
    float ascent(float size) const { return ascent_ * size / bakeSize_; }
    float descent(float size) const { return descent_ * size / bakeSize_; }

    /// Glyph of a code point; a missing one falls back to '?'.
    const Glyph& glyph(char32_t c) const;
    /// Extra advance between two code points (pixels at `size`, usually negative or 0).
    float kerning(char32_t left, char32_t right, float size) const;
    /// Width of one line (no line breaks) in pixels at `size`.
    float lineWidth(std::u32string_view line, float size) const;
    /// Width of the widest line and height of all lines ('\n' separates lines), pixels at `size`.
    /// Empty text measures (0, 0).
    glm::vec2 measure(std::string_view utf8, float size) const;

    /// The one-channel distance atlas, rows top first.
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    const std::vector<unsigned char>& atlasPixels() const { return atlas_; }
    /// The atlas on the GPU (uploaded on first use; needs a current GL context).
    const Texture& texture() const;

private:
    Font();
    bool bake(float bakeSize);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    float bakeSize_ = 40;
    float padding_ = 6;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph fallback_;
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<unsigned char> atlas_;
    mutable std::unique_ptr<Texture> texture_;
};

}  // namespace cr
