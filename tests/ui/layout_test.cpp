// Canvas scaling and anchored layout: exact window rectangles at the sizes the game must run at,
// and what gets painted in which order.
#include "ui_fixture.h"

#include "engine/ui/canvas_scale.h"
#include "engine/ui/wrap_text.h"

#include <gtest/gtest.h>

using namespace cr;
using namespace cr::ui;
using uitest::UiWorld;

namespace {

// Follows layout from arithmetic to painted output. The first tests call the pure functions that
// choose a canvas scale and place a rectangle in its parent. The next ones build a world, tick it
// and read the rectangles back from the elements and from a recording painter, where reference
// pixels have become window pixels. Another counts layout passes, to hold the rule that a pass
// runs when something the layout reads has changed and not otherwise. The last covers text
// wrapping, which needs no world. Expected values are compared exactly, so the sizes are picked to
// give scales such as 0.625 and 1.5 that a float holds without rounding.
TEST(CanvasScale, FitsTheReferenceAreaIntoAnyWindow) {
    struct Case { Vec2 screen; ScaleMode mode; float scale; Vec2 size; };
    // Expand takes the smaller of the two ratios, so the reference area always fits and the spare
    // room enlarges the canvas: 800/1280 = 0.625 beats 480/720 = 0.667, and 480/0.625 gives a
    // height of 768. The Match modes use one ratio alone. A window of zero width falls back to
    // scale 1 and the reference size, which avoids dividing by zero.
    const Case cases[] = {
        {{1280, 720}, ScaleMode::Expand, 1.0f, {1280, 720}},
        {{800, 480}, ScaleMode::Expand, 0.625f, {1280, 768}},
        {{1920, 1080}, ScaleMode::Expand, 1.5f, {1280, 720}},
        {{2400, 1080}, ScaleMode::Expand, 1.5f, {1600, 720}},
        {{960, 540}, ScaleMode::MatchHeight, 0.75f, {1280, 720}},
        {{1440, 720}, ScaleMode::MatchHeight, 1.0f, {1440, 720}},
        {{1280, 1024}, ScaleMode::MatchWidth, 1.0f, {1280, 1024}},
        {{0, 720}, ScaleMode::Expand, 1.0f, {1280, 720}},
    };
    for (const Case& c : cases) {
        CanvasScale s = computeCanvasScale(c.screen, {1280, 720}, c.mode);
        EXPECT_EQ(s.scale, c.scale) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(s.size, c.size) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(RectLayout, AnchorsPivotOffsetAndSize) {
    const Rect parent(0, 0, 1280, 720);
    struct Case { Vec2 amin, amax, pivot, pos, size; Rect want; };
    // The size is added to the span between the anchors, and the pivot says which point of the
    // element sits at the anchor plus the offset. For the corner case that point is 1280 - 24 =
    // 1256 across and 720 - 24 = 696 down; taking off the full 96 gives 1160, 600. For the
    // stretched case 1280 - 20 = 1260 wide, centred, leaves 10 at each side.
    const Case cases[] = {
        // Centred point anchor.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, Rect(540, 310, 200, 100)},
        // Bottom-right corner, 24 in from both edges.
        {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {96, 96}, Rect(1160, 600, 96, 96)},
        // Stretched over the parent with a 10 pixel margin.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, Rect(10, 10, 1260, 700)},
        // A top bar: stretched across, 80 high, pinned to the top.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, Rect(0, 0, 1280, 80)},
    };
    for (const Case& c : cases) EXPECT_EQ(layoutRect(parent, c.amin, c.amax, c.pivot, c.pos, c.size), c.want);
    // The parent's own offset carries through.
    EXPECT_EQ(layoutRect(Rect(100, 50, 400, 200), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}), Rect(110, 70, 30, 40));
}

// A window size and the rectangles expected in it, in window pixels, not reference pixels.
struct ScreenCase {
    int w, h;
    Rect pause, clock, stick, panel, child;
};

class AnchoredLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AnchoredLayout, ExactWindowRectangles) {
    const ScreenCase& c = GetParam();
    UiWorld u(c.w, c.h);
    SceneObject& canvas = u.canvas();
    // The anchor serves as the pivot too, so the offset is measured from the element's own
    // matching corner. At 800×480 the right edge is 1280 - 24 = 1256, the left 1160, and 1160 ×
    // 0.625 = 725.
    SceneObject& pause = u.element(canvas, "Pause", {1, 0}, {-24, 24}, {96, 96});
    SceneObject& clock = u.element(canvas, "Clock", {0.5f, 0}, {0, 16}, {240, 64});
    SceneObject& stick = u.element(canvas, "Stick", {0, 1}, {40, -40}, {360, 360});
    SceneObject& panel = u.world.createObject("Panel", &canvas.transform());
    auto& prt = panel.addComponent<RectTransform>();
    prt.anchorMin = {0, 0};
    prt.anchorMax = {1, 1};
    // With both anchors stretched, a negative size is an inset: 80 less in each direction leaves
    // 40 at every side, or 25 window pixels at scale 0.625.
    prt.size = {-80, -80};
    SceneObject& child = u.element(panel, "Child", {0.5f, 0.5f}, {0, 50}, {400, 200});
    // A RectTransform alone paints nothing; the images give the painter one call per element to
    // compare.
    for (SceneObject* o : {&pause, &clock, &stick, &panel, &child}) o->addComponent<Image>();
    u.world.tick(1.0 / 60);

    auto rectOf = [](SceneObject& o) { return o.getComponent<RectTransform>()->screenRect(); };
    EXPECT_EQ(rectOf(pause), c.pause);
    EXPECT_EQ(rectOf(clock), c.clock);
    EXPECT_EQ(rectOf(stick), c.stick);
    EXPECT_EQ(rectOf(panel), c.panel);
    EXPECT_EQ(rectOf(child), c.child);
    // The painter is asked for the same rectangles, parents before children.
    auto images = u.painter.images();
    // Stops the test before the indexing below could run past the end. The images come in creation
    // order, so 0 is Pause, 3 is Panel and 4 is Child.
    ASSERT_EQ(images.size(), 5u);
    EXPECT_EQ(images[0].rect, c.pause);
    EXPECT_EQ(images[3].rect, c.panel);
    EXPECT_EQ(images[4].rect, c.child);
    EXPECT_EQ(u.painter.width(), c.w);
    EXPECT_EQ(u.painter.height(), c.h);
}

// The two windows differ in shape, which shows that anchors follow the real canvas and not the
// reference area. Stick's top is at 768 - 40 - 360 = 368 in the first, giving 230, and at 720 - 40
// - 360 = 320 in the second, giving 480.
INSTANTIATE_TEST_SUITE_P(
    Screens, AnchoredLayout,
    ::testing::Values(
        // 0.625 window pixels per reference pixel; the canvas is 1280×768 reference pixels.
        ScreenCase{800, 480, Rect(725, 15, 60, 60), Rect(325, 10, 150, 40), Rect(25, 230, 225, 225),
                   Rect(25, 25, 750, 430), Rect(275, 208.75f, 250, 125)},
        // 1.5 window pixels per reference pixel; the canvas is exactly the reference area.
        ScreenCase{1920, 1080, Rect(1740, 36, 144, 144), Rect(780, 24, 360, 96), Rect(60, 480, 540, 540),
                   Rect(60, 60, 1800, 960), Rect(660, 465, 600, 300)}));

TEST(UiPaint, OrderVisibilityAndScaledSizes) {
    UiWorld u(800, 480);
    SceneObject& back = u.canvas("Back", 0);
    SceneObject& front = u.canvas("Front", 5);
    // Created first but drawn last: a higher sort order is on top.
    u.element(front, "F", {0, 0}, {0, 0}, {100, 100}).addComponent<Image>().colour = {1, 0, 0, 1};
    SceneObject& b = u.element(back, "B", {0, 0}, {0, 0}, {200, 100});
    auto& img = b.addComponent<Image>();
    img.cornerRadius = 16;
    img.fillMethod = FillMethod::Radial360;
    // Deliberately above the full amount: the painter must be given 1.
    img.fillAmount = 1.7f;
    img.fillOrigin = 2;
    auto& label = u.element(b, "Label", {0.5f, 0.5f}, {0, 0}, {200, 100}).addComponent<Text>();
    label.text = "Play";
    label.fontSize = 32;
    label.effect = TextEffect::Outline;
    label.effectSize = 4;
    label.align = HorizontalAlign::Centre;
    // An inactive element with an image: if it were painted, there would be four calls instead of
    // three.
    SceneObject& hidden = u.element(back, "Hidden", {0, 0}, {0, 0}, {10, 10});
    hidden.addComponent<Image>();
    hidden.setActive(false);
    u.world.tick(1.0 / 60);

    const auto& calls = u.painter.calls();
    // B's image, then the label inside it, then F from the front canvas. Lengths are scaled by
    // 0.625 on the way: radius 16 becomes 10, font size 32 becomes 20 and outline 4 becomes 2.5.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, RecordingPainter::Call::Kind::Image);
    EXPECT_EQ(calls[0].image.rect, Rect(0, 0, 125, 62.5f));
    EXPECT_EQ(calls[0].image.cornerRadius, 10.0f);
    EXPECT_EQ(calls[0].image.fill, FillMethod::Radial360);
    EXPECT_EQ(calls[0].image.fillAmount, 1.0f);
    EXPECT_EQ(calls[0].image.fillOrigin, 2);
    EXPECT_EQ(calls[1].kind, RecordingPainter::Call::Kind::Text);
    EXPECT_EQ(calls[1].text.text, "Play");
    EXPECT_EQ(calls[1].text.size, 20.0f);
    EXPECT_EQ(calls[1].text.effectSize, 2.5f);
    EXPECT_EQ(calls[1].text.align, HorizontalAlign::Centre);
    EXPECT_EQ(calls[2].image.colour, (Colour{1, 0, 0, 1}));

    // Switching the back canvas off takes its whole tree out; its object stays active.
    back.getComponent<Canvas>()->setEnabled(false);
    // Changed while its canvas is off; the new amount has to show once the canvas is back on.
    img.fillAmount = 0.25f;
    u.world.tick(1.0 / 60);
    ASSERT_EQ(u.painter.calls().size(), 1u);
    EXPECT_EQ(u.painter.calls()[0].image.colour, (Colour{1, 0, 0, 1}));
    back.getComponent<Canvas>()->setEnabled(true);
    u.world.tick(1.0 / 60);
    EXPECT_EQ(u.painter.images()[0].fillAmount, 0.25f);
    // An empty fill draws nothing at all.
    img.fillAmount = 0;
    u.world.tick(1.0 / 60);
    // The one image left is F, on the front canvas.
    EXPECT_EQ(u.painter.images().size(), 1u);
}

TEST(UiPaint, ElementWithoutRectTransformCoversItsParent) {
    UiWorld u(1920, 1080);
    SceneObject& canvas = u.canvas();
    SceneObject& panel = u.element(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    SceneObject& fill = u.world.createObject("Backdrop", &panel.transform());
    fill.addComponent<Image>();
    u.world.tick(1.0 / 60);
    // Panel has no image of its own, so the single call is the backdrop's. It takes Panel's
    // rectangle: 440, 210, 400×300 in reference pixels, times 1.5.
    ASSERT_EQ(u.painter.images().size(), 1u);
    EXPECT_EQ(u.painter.images()[0].rect, Rect(660, 315, 600, 450));
}

TEST(UiLayoutPasses, OnlyWhenSomethingTheLayoutReadsChanged) {
    UiWorld u;
    SceneObject& canvas = u.canvas("Hud");
    SceneObject& group = u.canvas("Group");
    // Makes Group a canvas nested in Hud, so that its switch can later take out a part of the
    // tree.
    group.transform().setParent(&canvas.transform());
    SceneObject& panel = u.element(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& label = u.element(panel, "Label", {0, 0}, {0, 0}, {100, 40}).addComponent<Text>();
    label.text = "00:";
    SceneObject& side = u.element(group, "Side", {0, 0}, {0, 0}, {50, 50});
    side.addComponent<Image>();
    SceneObject& other = u.canvas("Off");
    other.getComponent<Canvas>()->setEnabled(false);
    u.world.tick(1.0 / 60);
    const std::uint64_t first = u.ui.layoutPasses();
    // Just a lower bound, because the first frame's exact number of passes is not the point; later
    // checks compare against this count.
    ASSERT_GE(first, 1u);
    for (int i = 0; i < 10; ++i) u.world.tick(1.0 / 60);
    EXPECT_EQ(u.ui.layoutPasses(), first) << "a steady screen is not laid out again";

    // A text is painted as it is, not laid out: the new one shows with no new pass.
    label.text = "01:";
    u.world.tick(1.0 / 60);
    EXPECT_EQ(u.ui.layoutPasses(), first);
    bool painted = false;
    for (const auto& c : u.painter.calls()) painted |= c.kind == RecordingPainter::Call::Kind::Text && c.text.text == "01:";
    EXPECT_TRUE(painted);

    // The changes run in order on one world and are never undone, so each expected rectangle
    // includes the earlier ones. The offset moves x from 540 to 550, and the 640×360 window then
    // halves everything to 275, 155, 100×50. Reordering the cases changes their results.
    struct Case {
        const char* what;
        std::function<void()> change;
        Rect panelAfter;  // where the panel is after the change (window pixels), while drawn
    };
    const Case cases[] = {
        {"an element's size", [&] { panel.getComponent<RectTransform>()->size = {200, 100}; }, Rect(540, 310, 200, 100)},
        {"an element's offset", [&] { panel.getComponent<RectTransform>()->anchoredPosition = {10, 0}; }, Rect(550, 310, 200, 100)},
        {"an active flag", [&] { side.setActive(false); }, Rect(550, 310, 200, 100)},
        {"the flag back", [&] { side.setActive(true); }, Rect(550, 310, 200, 100)},
        {"a group canvas switched off", [&] { group.getComponent<Canvas>()->setEnabled(false); }, Rect(550, 310, 200, 100)},
        {"a canvas switched on", [&] { other.getComponent<Canvas>()->setEnabled(true); }, Rect(550, 310, 200, 100)},
        {"a canvas's order", [&] { other.getComponent<Canvas>()->sortOrder = -1; }, Rect(550, 310, 200, 100)},
        {"the screen size", [&] { u.ui.setScreenSize(640, 360); }, Rect(275, 155, 100, 50)},
        {"a new element", [&] { u.element(panel, "Badge", {1, 1}, {0, 0}, {8, 8}); }, Rect(275, 155, 100, 50)},
        {"a component added", [&] { panel.addComponent<Image>(); }, Rect(275, 155, 100, 50)},
        {"a new parent", [&] { panel.transform().setParent(&group.transform()); }, Rect(275, 155, 100, 50)},
    };
    std::uint64_t passes = u.ui.layoutPasses();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        u.world.tick(1.0 / 60);
        EXPECT_EQ(u.ui.layoutPasses(), passes + 1) << "one pass for the frame, however often it is asked for";
        passes = u.ui.layoutPasses();
        // There is no element to compare once the panel is not drawn, as after its move under the
        // switched-off group, so the rectangle is checked only when one is found.
        if (const UiElement* pe = u.ui.layout().find(panel)) EXPECT_EQ(pe->rect, k.panelAfter);
        // A second frame with no change must add no pass; otherwise a single change would keep the
        // layout running for good.
        u.world.tick(1.0 / 60);
        EXPECT_EQ(u.ui.layoutPasses(), passes);
    }
    // The panel went under the switched-off group with its last move, so it is not drawn.
    EXPECT_EQ(u.ui.layout().find(panel), nullptr);
    group.getComponent<Canvas>()->setEnabled(true);
    // Asks for the layout straight away, with no tick after the switch. Group covers the whole of
    // Hud, so the panel lands where it was before it changed parent.
    const UiElement* e = u.ui.relayout(u.world).find(panel);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rect, Rect(275, 155, 100, 50));
    EXPECT_EQ(panel.getComponent<RectTransform>()->screenRect(), Rect(275, 155, 100, 50));
    u.world.destroy(side);
    u.world.tick(1.0 / 60);
    EXPECT_EQ(u.ui.relayout(u.world).find(side), nullptr) << "a destroyed element is gone from the layout";
}

}  // namespace

namespace {

TEST(WrapText, GreedyAtSpacesKeepingLineBreaks) {
    // Ten pixels a character.
    auto measure = [](const std::string& s) { return static_cast<float>(s.size()) * 10; };
    struct Case { const char* text; float width; const char* want; };
    // A line takes words while they fit, and the space at the break becomes the newline: "the
    // quick" measures 90 of 100, and adding " brown" would make 150. A word wider than the limit
    // stays whole on its own line. Of two spaces only the one at the break is replaced, so the
    // other stays at the end of the line.
    const Case cases[] = {
        {"the quick brown fox", 100, "the quick\nbrown fox"},
        {"the quick brown fox", 1000, "the quick brown fox"},
        {"a\nb c", 25, "a\nb\nc"},
        {"unbreakableword x", 50, "unbreakableword\nx"},
        {"", 50, ""},
        {"two  spaces", 60, "two \nspaces"},
    };
    for (const Case& c : cases) EXPECT_EQ(cr::ui::wrapText(c.text, c.width, measure), c.want) << c.text;
}

}  // namespace
