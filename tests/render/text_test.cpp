/*
 * Checks fonts and text first as numbers, then as pixels. The FontTest cases share two fonts
 * loaded once, and compare measured widths, glyph advances, kerning and quad positions with each
 * other, so few expected values depend on the exact font file. The UTF-8 cases need no font data.
 * The drawing tests load their own font, draw through the renderer's sprite batch and read the
 * frame back, which ties the measured size to what lands on screen.
 */
#include "render_test_context.h"

#include "engine/render/font.h"
#include "engine/render/text.h"

namespace cr::test {
namespace {

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // release() hands ownership to the static pointers, and TearDownTestSuite deletes them.
        // Loading gives null when the file is missing, and that is caught in SetUp.
        regular = Font::load(systemFontPath(false)).release();
        bold = Font::load(systemFontPath(true)).release();
    }
    static void TearDownTestSuite() {
        delete regular;
        delete bold;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(regular, nullptr) << "DejaVu Sans not found at " << systemFontPath(false);
        ASSERT_NE(bold, nullptr);
    }
    // Static because each test gets a fresh fixture object; the fonts have to outlive it to be
    // loaded just once.
    static inline Font* regular = nullptr;
    static inline Font* bold = nullptr;
};

TEST_F(FontTest, MeasuresWidthsAndLines) {
    EXPECT_EQ(regular->measure("", 24), glm::vec2(0, 0));
    glm::vec2 hello = regular->measure("Hello", 24);
    EXPECT_GT(hello.x, 40);
    EXPECT_LT(hello.x, 80);
    EXPECT_FLOAT_EQ(hello.y, regular->lineHeight(24));
    // Linear in size.
    glm::vec2 big = regular->measure("Hello", 48);
    EXPECT_NEAR(big.x, hello.x * 2, 1e-3f);
    EXPECT_NEAR(big.y, hello.y * 2, 1e-3f);
    // Widest line, and one line height per line.
    glm::vec2 two = regular->measure("Hi\nHello", 24);
    EXPECT_FLOAT_EQ(two.x, hello.x);
    EXPECT_FLOAT_EQ(two.y, 2 * regular->lineHeight(24));
    EXPECT_GT(regular->measure("W", 24).x, regular->measure("i", 24).x);
    EXPECT_GT(bold->measure("Hello", 24).x, hello.x);
    // Sum of advances plus kerning.
    const float a = regular->glyph(U'A').advance * 24 / regular->bakeSize();
    const float v = regular->glyph(U'V').advance * 24 / regular->bakeSize();
    EXPECT_NEAR(regular->measure("AV", 24).x, a + v + regular->kerning(U'A', U'V', 24), 1e-4f);
    // A and V lean into each other, so the pair is pulled closer and its kerning is negative.
    EXPECT_LT(regular->kerning(U'A', U'V', 24), 0.0f);
    // DejaVu's metrics: line height about 1.16 em.
    EXPECT_NEAR(regular->lineHeight(100) / 100, 1.164f, 0.01f);
}

TEST_F(FontTest, MissingGlyphsFallBackAndBadFilesFail) {
    // A character that was not baked borrows the question mark's glyph, so it still takes up room
    // in a line.
    EXPECT_EQ(regular->glyph(U'\U0001F600').advance, regular->glyph(U'?').advance);
    EXPECT_GT(regular->glyph(U'\u00E9').advance, 0);  // é is baked
    EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::fromMemory({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), nullptr);
}

TEST_F(FontTest, AlignmentShiftsByTheMeasuredSize) {
    TextStyle left;
    left.size = 30;
    TextStyle centre = left, right = left, middle = left;
    centre.align = TextAlign::Centre;
    right.align = TextAlign::Right;
    middle.valign = TextVAlign::Middle;
    const glm::vec2 anchor(200, 100);
    const glm::vec2 m = regular->measure("Coins: 12", 30);
    auto l = layoutText(*regular, "Coins: 12", anchor, left);
    auto c = layoutText(*regular, "Coins: 12", anchor, centre);
    auto r = layoutText(*regular, "Coins: 12", anchor, right);
    auto v = layoutText(*regular, "Coins: 12", anchor, middle);
    // Nine characters, one of them a space, give eight quads.
    ASSERT_EQ(l.size(), 8u);  // the space has no quad
    ASSERT_EQ(c.size(), l.size());
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Alignment only moves the finished quads: by half the measured width for centre, the
        // whole width for right and half the height for middle. The spacing between glyphs must
        // not change.
        EXPECT_NEAR(c[i].min.x, l[i].min.x - m.x / 2, 1e-3f);
        EXPECT_NEAR(r[i].min.x, l[i].min.x - m.x, 1e-3f);
        EXPECT_NEAR(v[i].min.y, l[i].min.y - m.y / 2, 1e-3f);
        EXPECT_NEAR(c[i].min.y, l[i].min.y, 1e-4f);
    }
    // Each line of a block is aligned on its own.
    auto lines = layoutText(*regular, "ab\nabcd", anchor, right);
    const float w2 = regular->measure("abcd", 30).x, w1 = regular->measure("ab", 30).x;
    // Quads 0 and 2 are the "a" that starts each line. Both lines end at the anchor, so the
    // shorter one starts further right by the difference in width, and the offset inside the glyph
    // cancels out.
    EXPECT_NEAR(lines[0].min.x - lines[2].min.x, w2 - w1, 1e-3f);
}

TEST_F(FontTest, Utf8Decoding) {
    struct Case { std::string in; std::u32string out; };
    // Each byte that cannot be decoded becomes one U+FFFD, and decoding goes on with the very next
    // byte. The surrogate's three bytes therefore give three marks, and the "z" after a stray byte
    // survives.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x86\x92", U"\u2192"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},               // cut short
        {"\xE2\x86", U"\uFFFD\uFFFD"},     // cut short, then a stray continuation byte
        {"a\x80z", U"a\uFFFDz"},           // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},     // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

class TextDrawTest : public RenderTest {};

// White text on a white background vanishes unless it has an outline or shadow.
TEST_F(TextDrawTest, OutlineAndShadowMakeWhiteTextReadOverWhite) {
    auto font = Font::load(systemFontPath(true));
    ASSERT_NE(font, nullptr);
    // Draws white text on white with the given effect and returns how many pixels are dark.
    // Neither the backdrop nor the letters can be dark, so the count belongs to the effect alone.
    auto darkPixels = [&](TextEffect effect) {
        renderer->beginFrame(size().x, size().y);
        CameraDesc backdrop;
        backdrop.clear = ClearMode::SolidColour;
        backdrop.clearColour = {1, 1, 1, 1};
        renderer->drawScene(backdrop);
        TextStyle s;
        s.size = 40;
        s.colour = {1, 1, 1, 1};
        s.effect = effect;
        s.effectSize = 2;
        drawText(renderer->sprites(), *font, "Go!", {20, 20}, s);
        renderer->endFrame();
        Image img = grab();
        int dark = 0, white = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                dark += img.at(x, y)[0] < 100;
                white += img.at(x, y)[0] == 255;
            }
        // Guards the result: a frame that came out dark all over would otherwise pass as a strong
        // outline.
        EXPECT_GT(white, 100);
        return dark;
    };
    EXPECT_EQ(darkPixels(TextEffect::None), 0);
    EXPECT_GT(darkPixels(TextEffect::Outline), 150);
    EXPECT_GT(darkPixels(TextEffect::Shadow), 100);  // only the offset sliver shows
}

TEST_F(TextDrawTest, GlyphsLandInsideTheMeasuredBox) {
    auto font = Font::load(systemFontPath(false));
    ASSERT_NE(font, nullptr);
    renderer->beginFrame(size().x, size().y);
    CameraDesc black;
    black.clear = ClearMode::SolidColour;
    black.clearColour = {0, 0, 0, 1};
    renderer->drawScene(black);
    TextStyle s;
    s.size = 32;
    s.align = TextAlign::Centre;
    s.valign = TextVAlign::Middle;
    const glm::vec2 centre(size().x / 2.0f, size().y / 2.0f);
    drawText(renderer->sprites(), *font, "Hello", centre, s);
    renderer->endFrame();
    Image img = grab();
    const glm::vec2 m = font->measure("Hello", 32);
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // On the black backdrop this skips the background and the faint edges of the letters.
            if (img.at(x, y)[0] < 128) continue;
            // Tests the pixel's centre, hence the 0.5, against half the measured size on each side
            // of the anchor. One extra pixel allows for soft glyph edges that spill over.
            bool in = std::abs(x + 0.5f - centre.x) <= m.x / 2 + 1 && std::abs(y + 0.5f - centre.y) <= m.y / 2 + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace cr::test
