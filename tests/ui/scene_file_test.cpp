// A canvas written as a scene file: it loads, and clicks and drags made through the input state and
// world.tick reach the events the file binds.
#include "ui_fixture.h"

#include "engine/assets/scene_loader.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace cr;
using namespace cr::ui;

namespace {

class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        uitest::registerUiProbe();
        Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/ui"});
        Assets::instance().clearCache();
    }

    std::string loadText(const std::string& text) { return host.loadJson(text, "canvas.json"); }
    /// Presses at the element's centre as the locator gives it, then releases.
    void clickAt(const std::string& path) {
        SceneObject* o = world.findByPath(path);
        ASSERT_TRUE(o) << path;
        std::optional<Vec2> c = ui.screenCentre(*o);
        ASSERT_TRUE(c) << path;
        world.input().setPointer(*c, true);
        world.tick(1.0 / 60);
        world.input().setPointer(*c, false);
        world.tick(1.0 / 60);
    }

    RecordingPainter painter;
    cr::test::WorldHost host{{.systems = cr::test::kHostUi}};
    World& world = host.world();
    UiSystem& ui = host.ui();
};

TEST_F(UiScene, LoadsAndClicksThroughTheFile) {
    ui.setScreenSize(800, 480);
    ui.setPainter(&painter);
    ASSERT_EQ(world.scenes().loadNowFile("menu.json"), "");
    auto* probe = world.findByPath("Probe")->getComponent<uitest::UiProbe>();
    auto* slider = world.findByPath("Canvas/Panel/Music")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_TRUE(probe->values.empty()) << "a value from the file is not a change";

    clickAt("Canvas/Panel/Play");
    clickAt("Canvas/Panel/Rate");   // not interactable
    clickAt("Canvas/Panel/Play");
    EXPECT_EQ(probe->clicks, (std::vector<std::string>{"play", "play"}));
    // The label over the button is the button's: its centre clicks too.
    clickAt("Canvas/Panel/Play/Label");
    EXPECT_EQ(probe->clicks.size(), 3u);

    // The music slider: 400×40 reference pixels, 40 below the panel's top at 0.625 scale, so it is
    // 250×25 at x 275..525, y 50..75 in the window; its handle runs from 287.5 to 512.5.
    EXPECT_EQ(slider->getComponent<RectTransform>()->screenRect(), Rect(275, 50, 250, 25));
    world.input().setPointer({512.5f, 60}, true);
    world.tick(1.0 / 60);
    world.input().setPointer({287.5f, 60}, true);
    world.tick(1.0 / 60);
    world.input().setPointer({287.5f, 60}, false);
    world.tick(1.0 / 60);
    EXPECT_EQ(probe->values, (std::vector<float>{1, 0}));

    // What was painted: panel, play, label, rate with its picture, the slider's three parts.
    auto calls = painter.calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].image.rect, Rect(25, 25, 750, 430));
    EXPECT_EQ(calls[0].image.cornerRadius, 15);
    EXPECT_EQ(calls[2].text.text, "Play");
    EXPECT_EQ(calls[2].text.font, FontFace::Bold);
    EXPECT_EQ(calls[2].text.size, 30);
    EXPECT_EQ(calls[2].text.effect, TextEffect::Outline);
    EXPECT_EQ(calls[3].image.texture, "textures/coin.png");
}

TEST_F(UiScene, PicturesOfHiddenPanelsAreReadyFromTheSceneStart) {
    ui.setPainter(&painter);
    ASSERT_EQ(loadText(R"({"objects": [ {"name": "Canvas", "components": [ {"type": "Canvas"} ], "children": [
        {"name": "Won", "active": false, "components": [ {"type": "RectTransform"} ], "children": [
            {"name": "Trophy", "components": [ {"type": "RectTransform"},
                                               {"type": "Image", "sprite": "textures/coin.png"} ]} ]},
        {"name": "Panel", "components": [ {"type": "RectTransform"}, {"type": "Image"} ]} ]} ]})"),
              "");
    world.tick(1.0 / 60);
    EXPECT_EQ(painter.prepared(), std::vector<std::string>{"textures/coin.png"});
    for (const ImagePaint& i : painter.images()) EXPECT_EQ(i.texture, "") << "the hidden trophy is not painted";
    // Once per scene, not every frame.
    world.tick(1.0 / 60);
    EXPECT_EQ(painter.prepared().size(), 1u);
}

TEST_F(UiScene, FileErrorsNameTheirPlace) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {R"({"objects": [ {"components": [ {"type": "RectTransform", "pivot": [1]} ]} ]})",
         "canvas.json:1:67: expected [x, y], found 1 value"},
        {R"({"objects": [ {"components": [ {"type": "Image", "sprite": "textures/none.png"} ]} ]})",
         "canvas.json:1:60: missing asset \"textures/none.png\""},
        {R"({"objects": [ {"components": [ {"type": "Image", "sprite": "textures/not_a_picture.png"} ]} ]})",
         "canvas.json:1:60: \"not_a_picture.png\" is not a PNG or JPEG picture"},
        {R"({"objects": [ {"components": [ {"type": "Text", "align": "Middle"} ]} ]})",
         "canvas.json:1:58: unknown HorizontalAlign \"Middle\" (one of: Left, Centre, Right)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadText(c.text), c.error);
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

}  // namespace
