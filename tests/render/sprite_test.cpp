/*
 * Draws sprites over a black frame, reads the picture back and checks it by counting bright pixels
 * and probing single ones. Most drawing tests hand a callback to draw2D, which runs it between the
 * start and end of a frame and returns the finished image to countLit and pixel. The expected
 * counts come from geometry, with a small tolerance where edges are curved or turned. The lens
 * flare tests also read the renderer's sprite count for the last frame, and the tests at the end
 * check generated images and PNG files without drawing.
 */
#include "render_test_context.h"

#include "engine/render/lens_flare.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/texture.h"

#include <cmath>

namespace cr::test {
namespace {

class SpriteTest : public RenderTest {
protected:
    // Draws on a black frame (camera-less) and returns the picture.
    Image draw2D(const std::function<void(SpriteBatch&)>& fn) {
        renderer->beginFrame(size().x, size().y);
        CameraDesc black;
        black.clear = ClearMode::SolidColour;
        black.clearColour = {0, 0, 0, 1};
        // No items are submitted, so this camera only clears the frame. It has to come before the
        // callback, and whatever is lit afterwards was drawn by the sprites.
        renderer->drawScene(black);
        fn(renderer->sprites());
        renderer->endFrame();
        return grab();
    }

    // Looks at the red channel only, so pure green or blue sprites count as dark. `box` is x, y,
    // width, height, and a width of 0 means the whole image.
    static int countLit(const Image& img, glm::ivec4 box = {0, 0, 0, 0}) {
        if (box.z == 0) box = {0, 0, img.width, img.height};
        int n = 0;
        for (int y = box.y; y < box.y + box.w; ++y)
            for (int x = box.x; x < box.x + box.z; ++x) n += img.at(x, y)[0] > 127;
        return n;
    }

    // A corner radius of half the side turns the square into a circle: centre 40 + 50 = 90 on both
    // axes, radius 50.
    SpriteDesc disc() const {
        SpriteDesc s;
        s.position = {40, 40};
        s.size = {100, 100};
        s.cornerRadius = 50;
        s.colour = {1, 1, 1, 1};
        return s;
    }
};

TEST_F(SpriteTest, PlainRectCoversItsPixelsExactly) {
    Image img = draw2D([](SpriteBatch& b) { b.rect({10, 20, 30, 40}, {1, 0, 0, 1}); });
    // The right and bottom edges are exclusive: columns 10 to 39 and rows 20 to 59 are lit, 1200
    // pixels with no soft border.
    EXPECT_EQ(countLit(img), 30 * 40);
    EXPECT_EQ(pixel(img, 10, 20), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(img, 39, 59), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(img, 40, 20).x, 0);
    EXPECT_EQ(pixel(img, 10, 60).x, 0);
}

TEST_F(SpriteTest, RoundedCornersAreCutAndADiscHasItsArea) {
    Image img = draw2D([&](SpriteBatch& b) { b.draw(disc()); });
    const double area = 3.14159265 * 50 * 50;
    // The area is about 7854 pixels, and 1% leaves some 78 for edge pixels that fall on either
    // side of the brightness threshold.
    EXPECT_NEAR(countLit(img), area, area * 0.01);
    EXPECT_EQ(pixel(img, 41, 41).x, 0);          // corner cut away
    EXPECT_EQ(pixel(img, 90, 90).x, 255);        // centre full
    img = draw2D([](SpriteBatch& b) { b.rect({10, 10, 200, 100}, {1, 1, 1, 1}, 20); });
    // Each corner loses the part of a 20 x 20 square outside a quarter circle. The four together
    // lose (4 - pi) * 400, about 343, which leaves about 19657 of 20000.
    const double rounded = 200.0 * 100 - (4 - 3.14159265) * 20 * 20;
    EXPECT_NEAR(countLit(img), rounded, rounded * 0.005);
}

struct FillCase {
    std::string name;
    // Written as method, amount, origin, clockwise. As the cases show, origin 0 is the bottom for
    // radial and vertical fills and the left for horizontal ones; 1 is the opposite side for the
    // two straight fills, and 2 is the top for radial ones.
    ImageFill fill;
    double fraction;   // of the full disc
    glm::ivec2 inside;  // a pixel that must be filled
    glm::ivec2 outside; // one that must not
};

class FillTest : public SpriteTest, public ::testing::WithParamInterface<FillCase> {};

// Disc centre is (90, 90), radius 50, on screen y down.
TEST_P(FillTest, FillsTheRightShareOnTheRightSide) {
    const FillCase& c = GetParam();
    // The share is measured against a disc drawn the same way, not against pi * r * r, so the
    // treatment of edge pixels largely cancels out.
    Image full = draw2D([&](SpriteBatch& b) { b.draw(disc()); });
    Image part = draw2D([&](SpriteBatch& b) {
        SpriteDesc s = disc();
        s.fill = c.fill;
        b.draw(s);
    });
    double share = static_cast<double>(countLit(part)) / countLit(full);
    EXPECT_NEAR(share, c.fraction, 0.01);
    // An empty fill has no pixel that must be lit and a full one has none that must be dark, so
    // the matching point of those cases is ignored.
    if (c.fraction > 0) {
        EXPECT_EQ(pixel(part, c.inside.x, c.inside.y).x, 255);
    }
    if (c.fraction < 1) {
        EXPECT_EQ(pixel(part, c.outside.x, c.outside.y).x, 0);
    }
}

// The probe points lie 20 to 30 pixels from the disc's centre on each axis they leave. (110, 70)
// is right of and above (90, 90), so it is in the first quarter clockwise from the top; going the
// other way, that quarter holds (70, 70).
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        // Clockwise from the top: the first quarter is the top-right one.
        FillCase{"radial_quarter", {FillMethod::Radial360, 0.25f, 2, true}, 0.25, {110, 70}, {70, 110}},
        FillCase{"radial_quarter_ccw", {FillMethod::Radial360, 0.25f, 2, false}, 0.25, {70, 70}, {110, 70}},
        FillCase{"radial_half_from_bottom", {FillMethod::Radial360, 0.5f, 0, true}, 0.5, {70, 90}, {110, 90}},
        FillCase{"radial_three_quarters", {FillMethod::Radial360, 0.75f, 2, true}, 0.75, {70, 110}, {70, 70}},
        FillCase{"radial_none", {FillMethod::Radial360, 0.0f, 2, true}, 0.0, {0, 0}, {90, 90}},
        FillCase{"radial_all", {FillMethod::Radial360, 1.0f, 2, true}, 1.0, {90, 90}, {0, 0}},
        FillCase{"horizontal_left_half", {FillMethod::Horizontal, 0.5f, 0, true}, 0.5, {60, 90}, {120, 90}},
        FillCase{"horizontal_right_half", {FillMethod::Horizontal, 0.5f, 1, true}, 0.5, {120, 90}, {60, 90}},
        FillCase{"vertical_bottom_half", {FillMethod::Vertical, 0.5f, 0, true}, 0.5, {90, 120}, {90, 60}},
        FillCase{"vertical_top_half", {FillMethod::Vertical, 0.5f, 1, true}, 0.5, {90, 60}, {90, 120}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpriteTest, HorizontalFillOfARectIsExact) {
    Image img = draw2D([](SpriteBatch& b) {
        SpriteDesc s;
        s.position = {0, 0};
        s.size = {100, 10};
        s.fill = {FillMethod::Horizontal, 0.3f, 0, true};
        b.draw(s);
    });
    // 0.3 of 100 columns is 30, times 10 rows. The colour is left at its default, which has to be
    // bright in red for countLit to see it.
    EXPECT_EQ(countLit(img), 30 * 10);
}

TEST_F(SpriteTest, RotationTurnsClockwiseAboutThePivot) {
    Image img = draw2D([](SpriteBatch& b) {
        SpriteDesc s;
        s.position = {100, 80};
        s.size = {80, 10};
        // The pivot is the middle of the left edge, and it is the point placed at (100, 80). After
        // the quarter turn the bar covers x 95 to 105 and y 80 to 160, so (100, 150) is lit and
        // (150, 80) is not.
        s.pivot = {0, 0.5f};
        s.rotation = 90;  // pointing right becomes pointing down
        b.draw(s);
    });
    EXPECT_EQ(pixel(img, 100, 150).x, 255);
    EXPECT_EQ(pixel(img, 150, 80).x, 0);
    EXPECT_NEAR(countLit(img), 800, 20);
}

TEST_F(SpriteTest, TexturedSpriteSamplesTopRowFirst) {
    Image pattern(2, 2);
    const std::uint8_t px[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::copy(px, px + 16, pattern.pixels.begin());  // top row red, bottom row blue
    TextureOptions o;
    o.mipmaps = false;
    // Without smoothing each texel stays one flat colour. At 40 x 40 a texel covers 20 pixels, so
    // rows 0 to 19 are pure red and 20 to 39 pure blue, and the exact colour checks hold.
    o.smooth = false;
    Texture tex(pattern, o);
    Image img = draw2D([&](SpriteBatch& b) {
        SpriteDesc s;
        s.position = {0, 0};
        s.size = {40, 40};
        s.texture = &tex;
        b.draw(s);
    });
    EXPECT_EQ(pixel(img, 20, 5), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(img, 20, 35), glm::ivec4(0, 0, 255, 255));
}

TEST_F(SpriteTest, LaterSpritesDrawOverEarlierOnesAndClipsHold) {
    Image img = draw2D([](SpriteBatch& b) {
        b.rect({0, 0, 50, 50}, {1, 0, 0, 1});
        b.rect({25, 25, 50, 50}, {0, 1, 0, 1});
        // The clip is x, y, width, height. It cuts the 50 x 50 blue square down to its top-left 10
        // x 10, so the probes just right of it and just below it must stay black.
        b.setClip(glm::vec4(100, 0, 10, 10));
        b.rect({100, 0, 50, 50}, {0, 0, 1, 1});
        b.setClip(std::nullopt);
    });
    EXPECT_EQ(pixel(img, 30, 30), glm::ivec4(0, 255, 0, 255));
    EXPECT_EQ(pixel(img, 10, 10), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(img, 105, 5), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(pixel(img, 115, 5).z, 0);
    EXPECT_EQ(pixel(img, 105, 15).z, 0);
}

TEST_F(SpriteTest, LensFlareStrengthZeroDrawsNothing) {
    LensFlareDesc f;
    f.sunScreen = {80, 40};
    f.screenSize = glm::vec2(size());
    f.strength = 0;
    EXPECT_EQ(lensFlareVisibility(f), 0.0f);
    Image none = draw2D([&](SpriteBatch& b) { drawLensFlare(b, renderer->softDiscTexture(), renderer->ringTexture(), f); });
    EXPECT_EQ(countLit(none), 0);
    // A flare that cannot be seen adds no sprites at all, rather than sprites with zero alpha.
    EXPECT_EQ(renderer->stats().sprites, 0);
    f.strength = 1;
    Image some = draw2D([&](SpriteBatch& b) { drawLensFlare(b, renderer->softDiscTexture(), renderer->ringTexture(), f); });
    EXPECT_GT(countLit(some), 100);
    EXPECT_GT(renderer->stats().sprites, 3);
    // Fades out as the sun leaves the screen.
    f.sunScreen = {-0.5f * size().x, 40};
    EXPECT_EQ(lensFlareVisibility(f), 0.0f);
    f.sunScreen = {-0.1f * size().x, 40};
    // A sun a tenth of the screen width past the edge keeps 0.6 of the flare; at half a width it
    // is gone.
    EXPECT_NEAR(lensFlareVisibility(f), 0.6f, 1e-4f);
}

TEST_F(SpriteTest, RendererFlareFollowsTheSun) {
    CameraDesc cam;
    renderer->lighting().sunDirection = {0, 0, -1};  // the sun straight ahead of the camera
    auto sun = renderer->sunScreenPosition(cam);
    renderer->beginFrame(size().x, size().y);
    // Asked after beginFrame, which tells the renderer the frame size that a position in pixels
    // depends on.
    sun = renderer->sunScreenPosition(cam);
    ASSERT_TRUE(sun);
    EXPECT_NEAR(sun->x, size().x * 0.5f, 0.5f);
    EXPECT_NEAR(sun->y, size().y * 0.5f, 0.5f);
    renderer->endFrame();
    renderer->lighting().sunDirection = {0, 0, 1};  // behind the camera: no flare
    renderer->beginFrame(size().x, size().y);
    EXPECT_FALSE(renderer->sunScreenPosition(cam));
    // With the sun out of view this must add nothing, so callers need not check first.
    renderer->addLensFlare(cam, 1.0f);
    renderer->endFrame();
    EXPECT_EQ(renderer->stats().sprites, 0);
}

TEST(ProceduralTextureTest, SoftDiscAndRing) {
    Image d = makeSoftDisc(64);
    EXPECT_GE(d.at(32, 32)[3], 250);
    EXPECT_EQ(d.at(0, 0)[3], 0);
    EXPECT_EQ(d.at(32, 32)[0], 255);
    // The second argument is the share of the radius that stays solid: 0.5 of 32 is 16, and the
    // probe is 12 from the centre.
    Image hard = makeSoftDisc(64, 0.5f);
    EXPECT_EQ(hard.at(32 + 12, 32)[3], 255);  // inside the hard core
    Image r = makeRing(128, 0.8f, 0.1f);
    EXPECT_LT(r.at(64, 64)[3], 5);            // hollow
    EXPECT_GT(r.at(64 + 51, 64)[3], 240);     // on the ring (0.8 of 64 = 51)
}

TEST(ImageTest, PngRoundTripAndFlip) {
    Image img(3, 2);
    // 3 x 2 pixels of four bytes give 24 different values from 0 to 230. Alpha varies too, so the
    // round trip also shows that colours are not altered by transparency.
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<std::uint8_t>(i * 10);
    const std::string path = ::testing::TempDir() + "/render_image_test.png";
    ASSERT_TRUE(savePng(path, img));
    auto back = loadImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, img.pixels);
    Image flipped = img;
    flipRows(flipped);
    // Rows swap top for bottom while x stays the same; a half turn would fail here.
    EXPECT_EQ(flipped.at(0, 0)[0], img.at(0, 1)[0]);
    EXPECT_EQ(flipped.at(2, 1)[3], img.at(2, 0)[3]);
    EXPECT_FALSE(loadImage("/nonexistent/file.png"));
    // The path was writable a moment ago, so the refusal comes from the image having no pixels.
    EXPECT_FALSE(savePng(path, Image()));
}

}  // namespace
}  // namespace cr::test
