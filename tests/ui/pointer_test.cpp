// Pointer and touch routing: what a click reaches, what stops it, and where scripted input finds
// an element.
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cr;
using namespace cr::ui;
using uitest::UiWorld;

namespace {

const Vec2 kCentre{640, 360};

TEST(UiClick, HonoursInteractableActivityAndTheCanvasSwitch) {
    struct Case {
        const char* what;
        std::function<void(UiWorld&, SceneObject& canvas, SceneObject& panel, Button& b)> setUp;
        int clicks;
    };
    const Case cases[] = {
        {"plain", [](UiWorld&, SceneObject&, SceneObject&, Button&) {}, 1},
        {"not interactable", [](UiWorld&, SceneObject&, SceneObject&, Button& b) { b.interactable = false; }, 0},
        {"object inactive", [](UiWorld&, SceneObject&, SceneObject&, Button& b) { b.object().setActive(false); }, 0},
        {"parent inactive", [](UiWorld&, SceneObject&, SceneObject& panel, Button&) { panel.setActive(false); }, 0},
        {"canvas off", [](UiWorld&, SceneObject& c, SceneObject&, Button&) { c.getComponent<Canvas>()->setEnabled(false); }, 0},
        {"button switched off", [](UiWorld&, SceneObject&, SceneObject&, Button& b) { b.setEnabled(false); }, 0},
        {"image switched off", [](UiWorld&, SceneObject&, SceneObject&, Button& b) { b.getComponent<Image>()->setEnabled(false); }, 0},
        {"image not a raycast target", [](UiWorld&, SceneObject&, SceneObject&, Button& b) { b.getComponent<Image>()->raycastTarget = false; }, 0},
        {"covered by a later panel",
         [](UiWorld& u, SceneObject& c, SceneObject&, Button&) {
             SceneObject& cover = u.world.createObject("Cover", &c.transform());
             cover.addComponent<Image>().colour = {0, 0, 0, 0};
         },
         0},
        {"a higher canvas elsewhere",
         [](UiWorld& u, SceneObject&, SceneObject&, Button&) {
             SceneObject& top = u.canvas("Top", 3);
             u.element(top, "Corner", {0, 0}, {0, 0}, {50, 50}).addComponent<Image>();
         },
         1},
    };
    for (const Case& c : cases) {
        UiWorld u;
        SceneObject& canvas = u.canvas();
        SceneObject& panel = u.element(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
        Button& b = u.button(panel, "Play", {0.5f, 0.5f}, {0, 0}, {200, 100});
        c.setUp(u, canvas, panel, b);
        u.click(kCentre);
        EXPECT_EQ(static_cast<int>(u.probe->clicks.size()), c.clicks) << c.what;
    }
}

TEST(UiClick, TheTopmostElementGetsIt) {
    UiWorld u;
    SceneObject& canvas = u.canvas();
    // A at the centre, B drawn after it and overlapping its right half.
    u.button(canvas, "A", {0.5f, 0.5f}, {0, 0}, {200, 100});
    Button& b = u.button(canvas, "B", {0.5f, 0.5f}, {100, 0}, {200, 100});
    // A label on B stops the pointer and hands it to B, the button it belongs to.
    auto& label = u.element(b.object(), "Label", {0.5f, 0.5f}, {0, 0}, {200, 100}).addComponent<Text>();
    label.text = "B";
    label.raycastTarget = true;
    // A front canvas, created before the back one's buttons were clicked, wins where it covers.
    SceneObject& front = u.canvas("Front", 1);
    u.button(front, "C", {0.5f, 0}, {0, 40}, {100, 100});

    u.click({580, 360});   // A only
    u.click({660, 360});   // A and B overlap: B is later
    u.click({780, 360});   // B only
    u.click({640, 60});    // C's canvas is on top
    EXPECT_EQ(u.probe->clicks, (std::vector<std::string>{"A", "B", "B", "C"}));

    // A greyed-out button on top swallows the press: A below is not clicked through it.
    b.interactable = false;
    u.click({660, 360});
    EXPECT_EQ(u.probe->clicks.size(), 4u);
}

TEST(UiClick, PressAndReleaseMustBeOnTheSameButton) {
    UiWorld u;
    SceneObject& canvas = u.canvas();
    Button& a = u.button(canvas, "A", {0.5f, 0.5f}, {-200, 0}, {200, 100});
    u.button(canvas, "B", {0.5f, 0.5f}, {200, 0}, {200, 100});
    const Vec2 onA{440, 360}, onB{840, 360}, away{640, 600};

    u.frame(onA, true);
    u.frame(onB, true);
    u.frame(onB, false);
    EXPECT_TRUE(u.probe->clicks.empty()) << "slid from A to B";

    u.frame(onA, true);
    EXPECT_TRUE(a.isPressed());
    u.frame(away, true);
    EXPECT_FALSE(a.isPressed()) << "shown released while the finger is off it";
    u.frame(onA, true);
    u.frame(onA, false);
    EXPECT_EQ(u.probe->clicks, (std::vector<std::string>{"A"})) << "slid off and back";

    // Going grey while held cancels the click.
    u.frame(onA, true);
    a.interactable = false;
    u.frame(onA, false);
    EXPECT_EQ(u.probe->clicks.size(), 1u);
    a.interactable = true;

    // The canvas switched off while held takes the press away; switched on again, the release is
    // not a click.
    u.frame(onA, true);
    canvas.getComponent<Canvas>()->setEnabled(false);
    u.frame(onA, true);
    canvas.getComponent<Canvas>()->setEnabled(true);
    u.frame(onA, false);
    EXPECT_EQ(u.probe->clicks.size(), 1u);
}

TEST(UiClick, ButtonTintsItsImageByState) {
    UiWorld u;
    SceneObject& canvas = u.canvas();
    Button& b = u.button(canvas, "A", {0.5f, 0.5f}, {0, 0}, {200, 100});
    b.getComponent<Image>()->colour = {0.5f, 1, 1, 1};
    b.pressedColour = {0.5f, 0.5f, 0.5f, 1};
    b.disabledColour = {1, 1, 1, 0.5f};
    u.frame({0, 0}, false);
    EXPECT_EQ(u.painter.images()[0].colour, (Colour{0.5f, 1, 1, 1}));
    u.frame(kCentre, true);
    EXPECT_EQ(u.painter.images()[0].colour, (Colour{0.25f, 0.5f, 0.5f, 1}));
    u.frame(kCentre, false);
    b.interactable = false;
    u.frame(kCentre, false);
    EXPECT_EQ(u.painter.images()[0].colour, (Colour{0.5f, 1, 1, 0.5f}));
}

TEST(UiClick, TwoFingersPressTwoButtonsAtOnce) {
    UiWorld u;
    SceneObject& canvas = u.canvas();
    Button& jump = u.button(canvas, "Jump", {1, 1}, {-40, -40}, {120, 120});
    Button& boost = u.button(canvas, "Boost", {1, 1}, {-200, -40}, {120, 120});
    Input& in = u.world.input();
    in.setTouch(7, {1180, 620}, true);   // on Jump
    u.world.tick(1.0 / 60);
    in.setTouch(9, {1020, 620}, true);   // on Boost, Jump still held
    u.world.tick(1.0 / 60);
    EXPECT_TRUE(jump.isPressed());
    EXPECT_TRUE(boost.isPressed());
    in.setTouch(7, {1180, 620}, false);
    u.world.tick(1.0 / 60);
    EXPECT_EQ(u.probe->clicks, (std::vector<std::string>{"Jump"}));
    EXPECT_TRUE(boost.isPressed());
    in.setTouch(9, {1020, 620}, false);
    u.world.tick(1.0 / 60);
    EXPECT_EQ(u.probe->clicks, (std::vector<std::string>{"Jump", "Boost"}));
}

/// A device that writes the pointer during the input step, as the SDL layer and input scripts do.
class ScriptedPointer final : public System {
public:
    std::vector<std::pair<Vec2, bool>> steps;
    std::size_t next = 0;
    void pollInput(World& w) override {
        if (next < steps.size()) { w.input().setPointer(steps[next].first, steps[next].second); ++next; }
    }
};

TEST(UiClick, AClickArrivesWhicheverOrderTheSystemsPollIn) {
    for (bool uiFirst : {true, false}) {
        World w;
        ScriptedPointer device;
        device.steps = {{kCentre, true}, {kCentre, false}, {kCentre, false}};
        UiSystem ui;
        if (uiFirst) { w.addSystem(&ui); w.addSystem(&device); }
        else { w.addSystem(&device); w.addSystem(&ui); }
        uitest::registerUiProbe();
        auto& probe = w.createObject("Probe").addComponent<uitest::UiProbe>();
        SceneObject& canvas = w.createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& b = w.createObject("B", &canvas.transform());
        b.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.push_back(uitest::clickEvent(probe, "B"));
        w.tick(1.0 / 60);
        w.tick(1.0 / 60);
        // Polling after the device sees the release in the frame it happens; before it, a frame later.
        EXPECT_EQ(probe.clicks.size(), uiFirst ? 0u : 1u);
        w.tick(1.0 / 60);
        EXPECT_EQ(probe.clicks.size(), 1u) << (uiFirst ? "ui first" : "device first");
        w.removeSystem(&ui);
    }
}

TEST(UiLocator, CentreOfADrawnElementOnly) {
    UiWorld u(800, 480);
    SceneObject& canvas = u.canvas();
    Button& b = u.button(canvas, "Pause", {1, 0}, {-24, 24}, {96, 96});
    SceneObject& notUi = u.world.createObject("Tree");
    std::vector<UiLocator*> locators = uiLocators(u.world);
    ASSERT_EQ(locators.size(), 1u);
    std::optional<Vec2> c = locators[0]->screenCentre(b.object());
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, Vec2(755, 45));
    EXPECT_FALSE(locators[0]->screenCentre(notUi));
    canvas.getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(locators[0]->screenCentre(b.object()));
    canvas.getComponent<Canvas>()->setEnabled(true);
    b.object().setActive(false);
    EXPECT_FALSE(locators[0]->screenCentre(b.object()));
    b.object().setActive(true);
    // A click at the located centre is a real click on it.
    u.click(*locators[0]->screenCentre(b.object()));
    EXPECT_EQ(u.probe->clicks, (std::vector<std::string>{"Pause"}));
}

}  // namespace
