/*
 * Loads a TrueType font, bakes its glyphs into one atlas of distance fields, and measures text
 * with the result. Loading checks the data and bakes once at a fixed size; after that glyphs,
 * metrics and atlas stay as they are, and other sizes are reached by scaling with size /
 * bakeSize_. Kerning is still read from the font data, which is why the bytes are kept after
 * baking. The texture is made from the atlas when first asked for.
 */
#include "engine/render/font.h"

#include "engine/core/utf8.h"
#include "engine/render/texture.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace cr {

struct Font::Impl {
    // The font info points into these bytes, so they must live as long as it does and must not be
    // resized.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 1;
};

std::string systemFontPath(bool bold) {
    return std::string(CR_SYSTEM_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = utf8At(s, i);
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, float bakeSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        spdlog::error("cannot open font '{}'", path);
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = fromMemory(std::move(bytes), bakeSize);
    if (!f) spdlog::error("'{}' is not a usable TrueType font", path);
    return f;
}

std::unique_ptr<Font> Font::fromMemory(std::vector<unsigned char> ttf, float bakeSize) {
    std::unique_ptr<Font> f(new Font());
    // Moved into place before stb_truetype sees them, as it keeps the pointer it is given.
    f->impl_->ttf = std::move(ttf);
    // stb_truetype reads the header without being told the length, so very short data is turned
    // away first.
    if (f->impl_->ttf.size() < 12) return nullptr;
    const unsigned char* data = f->impl_->ttf.data();
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, data, offset)) return nullptr;
    if (!f->bake(std::max(bakeSize, 8.0f))) return nullptr;
    return f;
}

bool Font::bake(float bakeSize) {
    bakeSize_ = bakeSize;
    // The margin around each glyph in which the distance fades out: a bake size of 48 gives 7
    // pixels, while 20 would give 3 and is raised to 4.
    padding_ = std::max(4.0f, std::round(bakeSize * 0.15f));
    stbtt_fontinfo& info = impl_->info;
    // Sizes are em heights, as type sizes usually are; a line is a little taller (about 1.16 em).
    impl_->scale = stbtt_ScaleForMappingEmToPixels(&info, bakeSize);
    const float scale = impl_->scale;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale;
    // The font's descent is negative below the baseline, so it is stored here as a positive depth.
    // Despite its name, lineGap_ is the whole step from one baseline to the next: units of 1900,
    // -500 and 0 make 2400, times the scale.
    descent_ = -desc * scale;
    lineGap_ = (asc - desc + gap) * scale;

    // Printable ASCII, Latin-1, Latin Extended-A (the accented letters of most European names in
    // dialogue) and the few symbols the game's texts use.
    std::vector<char32_t> codes;
    for (char32_t c = 32; c < 127; ++c) codes.push_back(c);
    for (char32_t c = 160; c < 0x180; ++c) codes.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022',
                       U'\u2026', U'\u2190', U'\u2192', U'\u2605', U'\u2713', U'\u2715', U'\uFFFD'})
        codes.push_back(c);

    struct Bitmap { char32_t code; int w, h, xoff, yoff; unsigned char* pixels; };
    std::vector<Bitmap> bitmaps;
    const int pad = static_cast<int>(padding_);
    const unsigned char onEdge = 128;
    // The field is 128 on the outline and loses 128 over the padding, so it reaches 0 just at the
    // bitmap's border. With a padding of 7 that is about 18.3 per pixel.
    const float distScale = 128.0f / padding_;
    for (char32_t c : codes) {
        int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Index 0 means the font lacks the character. The question mark is kept even then, because
        // it becomes the fallback.
        if (glyphIndex == 0 && c != U'?') continue;
        Bitmap b{c, 0, 0, 0, 0, nullptr};
        b.pixels = stbtt_GetGlyphSDF(&info, scale, glyphIndex, pad, onEdge, distScale, &b.w, &b.h, &b.xoff, &b.yoff);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &adv, &lsb);
        Glyph g;
        g.advance = adv * scale;
        glyphs_[c] = g;
        // A glyph without an outline, such as the space, has no pixels and a size of 0, but its
        // advance still counts.
        bitmaps.push_back(b);
    }

    // Pack; grow the atlas until everything fits.
    std::vector<stbrp_rect> rects(bitmaps.size());
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // The spare pixel keeps linear filtering from picking up the neighbouring glyph.
        rects[i].w = bitmaps[i].w + 1;
        rects[i].h = bitmaps[i].h + 1;
    }
    int w = 256, h = 256;
    for (;;) {
        // With as many nodes as the atlas is wide, the packer cannot run short of them.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(w));
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) break;
        // Width and height double in turn: 256 x 256, 512 x 256, 512 x 512 and so on, each packed
        // from scratch. Once the width would pass 8192 the bake gives up, and the bitmaps must be
        // freed here as the copy loop below is never reached.
        if (w <= h) w *= 2; else h *= 2;
        if (w > 8192) {
            for (Bitmap& b : bitmaps) stbtt_FreeSDF(b.pixels, nullptr);
            return false;
        }
    }
    atlasW_ = w;
    atlasH_ = h;
    atlas_.assign(static_cast<std::size_t>(w) * h, 0);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const stbrp_rect& r = rects[i];
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x)
                atlas_[static_cast<std::size_t>(r.y + y) * w + r.x + x] = b.pixels[y * b.w + x];
        Glyph& g = glyphs_[b.code];
        g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
        g.size = {static_cast<float>(b.w), static_cast<float>(b.h)};
        g.uvMin = {static_cast<float>(r.x) / w, static_cast<float>(r.y) / h};
        g.uvMax = {static_cast<float>(r.x + b.w) / w, static_cast<float>(r.y + b.h) / h};
        if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
    }
    // Copied only now, when the glyph's place in the atlas is filled in.
    auto q = glyphs_.find(U'?');
    if (q != glyphs_.end()) fallback_ = q->second;
    return true;
}

const Glyph& Font::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : fallback_;
}

float Font::kerning(char32_t a, char32_t b, float size) const {
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b));
    // Font units become pixels at the bake size, then at the wanted size: -100 units at scale 0.02
    // are -2 pixels, and -1 when drawing at half the bake size.
    return k * impl_->scale * size / bakeSize_;
}

float Font::lineWidth(std::u32string_view line, float size) const {
    float w = 0;
    const float s = size / bakeSize_;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += glyph(line[i]).advance * s;
        // Kerning belongs to a pair, so the last character adds none.
        if (i + 1 < line.size()) w += kerning(line[i], line[i + 1], size);
    }
    return w;
}

glm::vec2 Font::measure(std::string_view utf8, float size) const {
    if (utf8.empty()) return {0, 0};
    std::u32string text = decodeUtf8(utf8);
    float widest = 0;
    int lines = 1;
    std::size_t start = 0;
    // Runs one step past the end so that the last line is measured too. A closing newline counts
    // as starting another line: "a\n" is two lines high.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            widest = std::max(widest, lineWidth(std::u32string_view(text).substr(start, i - start), size));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    }
    return {widest, lines * lineHeight(size)};
}

const Texture& Font::texture() const {
    // Made on first use, so a font that only measures text never creates a texture.
    if (!texture_) {
        TextureOptions o;
        o.mipmaps = false;  // distance fields minify well with plain linear filtering
        texture_ = Texture::singleChannel(atlasW_, atlasH_, atlas_.data(), o);
    }
    return *texture_;
}

}  // namespace cr
