// The UI and the GUI drawn for real on a GL ES 3.0 context (SDL's offscreen driver): the UI's
// images, fills and text through the renderer's 2D layer, and the GUI's draw data on top of them.
#include "ui_fixture.h"
#include "tests/render/render_test_context.h"

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/imgui_gles_renderer.h"
#include "engine/gui/register_gui.h"
#include "engine/render/gl_check.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/ui/batch_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace cr;

namespace {

// Draws UI and GUI content into a GL framebuffer, reads the pixels back and checks colours at
// chosen points. Each test builds a scene through the fixture's helpers, then calls drawFrame,
// where a single world tick makes both layers paint between the renderer's begin and end. The
// fixture owns the host, the painter and the GUI renderer, and the host's systems hold raw
// pointers to the other two, so teardown order matters. A small behaviour lets a test supply its
// GUI calls as a function, run in the GUI pass.
class GuiCaller : public Behaviour {
public:
    std::function<void()> pass;
    void onGuiPass() override {
        if (pass) pass();
    }
};

class UiOnGl : public test::RenderTest {
protected:
    static constexpr int kW = kWidth, kH = kHeight;

    void SetUp() override {
        RenderTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is tested
        // here. Stopping early leaves host and gui null, which TearDown has to cope with.
        if (HasFatalFailure()) return;
        uitest::registerUiProbe();
        registerGuiTypes();
        host = std::make_unique<test::WorldHost>(test::HostOptions{
            .systems = test::kHostUi | test::kHostGui, .assetRoots = {std::string(CR_TEST_FIXTURES) + "/ui"}});
        world = &host->world();
        ui = &host->ui();
        gui = &host->gui();
        painter = std::make_unique<ui::BatchPainter>(*renderer);
        ui->setScreenSize(kW, kH);
        ui->setPainter(painter.get());
        gui->setScreenSize(kW, kH);
        guiRenderer = std::make_unique<ImGuiGlesRenderer>(*gui);
        gui->setRenderer(guiRenderer.get());
        checkGlErrors("set-up");
    }
    void TearDown() override {
        // Detached first so that gui never points at a destroyed renderer; gui is null when SetUp
        // stopped early.
        if (gui) gui->setRenderer(nullptr);
        guiRenderer.reset();
        // The scene goes while the painter and the context that drew it still live.
        host.reset();
        painter.reset();
        RenderTest::TearDown();
    }
    /// One frame drawn the way the game draws it, read back.
    Image drawFrame() {
        renderer->beginFrame(kW, kH);
        // The tick has to fall between beginFrame and endFrame, because the UI and GUI issue their
        // drawing from inside it.
        world->tick(1.0 / 60);
        renderer->endFrame();
        return readFramebuffer(kW, kH);
    }
    static glm::ivec3 rgb(const Image& img, int x, int y) {
        const std::uint8_t* p = img.at(x, y);
        return {p[0], p[1], p[2]};
    }
    SceneObject& canvasWithBackdrop() {
        SceneObject& c = world->createObject("Canvas");
        // Tests create their elements after the backdrop, and later siblings paint over it. Pure
        // blue then shows wherever nothing else was drawn.
        c.addComponent<ui::Canvas>();
        // No RectTransform: covers the whole canvas.
        world->createObject("Backdrop", &c.transform()).addComponent<ui::Image>().colour = {0, 0, 1, 1};
        return c;
    }
    SceneObject& element(SceneObject& parent, const char* name, Vec2 pos, Vec2 size) {
        SceneObject& o = world->createObject(name, &parent.transform());
        // Position and size are in reference pixels from the parent's top left, with y growing
        // downwards.
        o.addComponent<ui::RectTransform>().place({0, 0}, pos, size);
        return o;
    }

    // Implicit destruction would run in reverse order and destroy the painter before the host, so
    // TearDown resets them explicitly.
    std::unique_ptr<test::WorldHost> host;
    World* world = nullptr;
    ui::UiSystem* ui = nullptr;
    GuiSystem* gui = nullptr;
    std::unique_ptr<ui::BatchPainter> painter;
    std::unique_ptr<ImGuiGlesRenderer> guiRenderer;
};

TEST_F(UiOnGl, ImagesRoundedAndFilled) {
    SceneObject& c = canvasWithBackdrop();
    // A quarter of the reference size on a 320×180 window: 400 reference pixels are 100.
    auto& disc = element(c, "Disc", {0, 0}, {400, 400}).addComponent<ui::Image>();
    disc.colour = {1, 0, 0, 1};
    // Half the side, so the square becomes a circle: radius 50 around (50, 50) in the window.
    // Pixel (3, 3) is about 66 away and stays blue.
    disc.cornerRadius = 200;
    auto& gauge = element(c, "Gauge", {640, 0}, {400, 400}).addComponent<ui::Image>();
    gauge.colour = {0, 1, 0, 1};
    gauge.fillMethod = ui::FillMethod::Horizontal;
    // The gauge spans x 160 to 260 in the window, so the fill ends at 210: 180 is green and 240 is
    // backdrop.
    gauge.fillAmount = 0.5f;
    auto& coin = element(c, "Coin", {0, 480}, {160, 160}).addComponent<ui::Image>();
    ASSERT_TRUE(coin.setSprite("textures/coin.png"));
    Image img = drawFrame();
    EXPECT_EQ(rgb(img, 50, 50), glm::ivec3(255, 0, 0));
    EXPECT_EQ(rgb(img, 3, 3), glm::ivec3(0, 0, 255)) << "the disc's corner is cut away";
    EXPECT_EQ(rgb(img, 180, 50), glm::ivec3(0, 255, 0));
    EXPECT_EQ(rgb(img, 240, 50), glm::ivec3(0, 0, 255)) << "the unfilled half";
    EXPECT_EQ(rgb(img, 20, 140), glm::ivec3(255, 210, 63)) << "the picture, coin yellow";
    EXPECT_EQ(checkGlErrors("ui images"), 0);
}

TEST_F(UiOnGl, OutlinedTextInItsRectangle) {
    SceneObject& c = canvasWithBackdrop();
    auto& t = element(c, "Title", {0, 0}, {1280, 400}).addComponent<ui::Text>();
    t.text = "PLAY";
    t.font = ui::FontFace::Bold;
    t.fontSize = 280;
    t.align = ui::HorizontalAlign::Centre;
    t.verticalAlign = ui::VerticalAlign::Middle;
    t.effect = ui::TextEffect::Outline;
    t.effectColour = {0, 0, 0, 1};
    t.effectSize = 12;
    Image img = drawFrame();
    int white = 0, dark = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            glm::ivec3 p = rgb(img, x, y);
            // Blue backdrop counts as neither: its red of 0 fails the white test and its blue of
            // 255 fails the dark one.
            const bool isWhite = p.x > 220 && p.y > 220 && p.z > 220;
            if (isWhite && y >= 100) ++outside;
            if (y >= 100) continue;
            if (isWhite) ++white;
            if (p.x < 30 && p.y < 30 && p.z < 30) ++dark;
        }
    EXPECT_GT(white, 300);
    EXPECT_GT(dark, 100) << "the outline";
    EXPECT_EQ(outside, 0) << "the text stays in its 100 pixel high rectangle";
    EXPECT_EQ(checkGlErrors("ui text"), 0);
}

TEST_F(UiOnGl, GuiIsDrawnOverTheUi) {
    canvasWithBackdrop();
    auto& caller = world->createObject("Gui").addComponent<GuiCaller>();
    caller.pass = [] {
        // GUI rectangles are in window pixels, without the canvas's scaling, so the picture's
        // centre is read at (225, 125).
        Gui::texture(Rect(200, 100, 50, 50), "textures/coin.png");
        GuiStyle s;
        s.fontSize = 30;
        s.colour = {1, 1, 1, 1};
        Gui::label(Rect(10, 10, 150, 40), "[e] Check", s);
    };
    Image img = drawFrame();
    EXPECT_EQ(rgb(img, 225, 125), glm::ivec3(255, 210, 63));
    EXPECT_EQ(rgb(img, 300, 170), glm::ivec3(0, 0, 255));
    int white = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 160; ++x) {
            glm::ivec3 p = rgb(img, x, y);
            if (p.x > 200 && p.y > 200 && p.z > 200) ++white;
        }
    EXPECT_GT(white, 40) << "the label's glyphs";
    EXPECT_GT(guiRenderer->drawCalls(), 0);
    EXPECT_EQ(checkGlErrors("gui"), 0);
    // The inspector draws too, with no GL error.
    gui->inspector().setVisible(true);
    // The image is dropped, as only GL errors matter here. The caller's pass runs again in this
    // frame, so the inspector is drawn along with the label and picture.
    drawFrame();
    EXPECT_EQ(checkGlErrors("inspector"), 0);
}

}  // namespace
