// The touch layer: the stick's value from a drag, its dead zone and scaling, the virtual keys of
// touch buttons, and how they mix with the keyboard, gamepad and scripted overrides.
#include "ui_fixture.h"

#include "engine/assets/scene_manager.h"
#include "kits/touch/register_touch.h"
#include "kits/touch/stick_math.h"
#include "kits/touch/touch_button.h"
#include "kits/touch/touch_input.h"
#include "kits/touch/touch_stick.h"

#include <gtest/gtest.h>

using namespace cr;
using namespace cr::ui;
using uitest::UiWorld;

namespace {

TEST(StickMath, ValueDeadZoneAndClamp) {
    struct Case { Vec2 offset; float travel, deadZone; Vec2 want; };
    const Case cases[] = {
        {{60, 0}, 120, 0, {0.5f, 0}},
        {{0, -120}, 120, 0, {0, 1}},         // up the screen is up
        {{0, 240}, 120, 0, {0, -1}},         // past the ring: held at full
        {{30, 0}, 120, 0.25f, {0, 0}},       // inside the dead zone
        {{0, 0}, 120, 0.15f, {0, 0}},
        {{-360, 480}, 120, 0, {-0.6f, -0.8f}},
        {{90, 0}, 120, 0.5f, {0.5f, 0}},     // rescaled: 0.75 of the way is half-way past the dead zone
        {{10, 0}, 0, 0, {0, 0}},             // no travel, no value
    };
    for (const Case& c : cases) {
        Vec2 v = stickValue(c.offset, c.travel, c.deadZone);
        EXPECT_NEAR(v.x, c.want.x, 1e-6f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(v.y, c.want.y, 1e-6f) << c.offset.x << "," << c.offset.y;
    }
    EXPECT_EQ(knobOffset({0, 300}, 120), Vec2(0, 120));
    EXPECT_EQ(knobOffset({30, 40}, 120), Vec2(30, 40));
}

struct TouchWorld : UiWorld {
    TouchStick* stick = nullptr;
    SceneObject* canvasObj = nullptr;
    TouchWorld(int w, int h) : UiWorld(w, h) {
        registerTouchTypes();
        canvasObj = &canvas();
        // No RectTransform: the stick takes its default area at the bottom left.
        stick = &world.createObject("Stick", &canvasObj->transform()).addComponent<TouchStick>();
    }
    TouchButton& touchButton(const std::string& key, Vec2 offset) {
        SceneObject& o = element(*canvasObj, key, {1, 1}, offset, {120, 120});
        o.addComponent<Image>().cornerRadius = 60;
        auto& b = o.addComponent<TouchButton>();
        b.key = key;
        return b;
    }
    float h() { return TouchInput::of(world).getAxis("Horizontal"); }
    float v() { return TouchInput::of(world).getAxis("Vertical"); }
};

TEST(TouchStickDrag, ValueFollowsTheFingerFromWhereItWentDown) {
    // The same drag in reference pixels gives the same value at any window size.
    struct Case { int w, h; float scale; };
    for (const Case& c : {Case{1280, 720, 1}, Case{800, 480, 0.625f}, Case{1920, 1080, 1.5f}}) {
        TouchWorld u(c.w, c.h);
        u.world.tick(1.0 / 60);
        const Rect area = u.stick->getComponent<RectTransform>()->screenRect();
        EXPECT_EQ(area.width, 360 * c.scale);
        EXPECT_EQ(area.x, 40 * c.scale);
        EXPECT_EQ(area.yMax(), static_cast<float>(c.h) - 40 * c.scale);
        // Down off-centre in the area: that point is the stick's centre, so there is no jump.
        const Vec2 down = area.position() + Vec2(100, 150) * c.scale;
        Input& in = u.world.input();
        in.setTouch(3, down, true);
        u.world.tick(1.0 / 60);
        EXPECT_EQ(u.h(), 0);
        EXPECT_TRUE(u.stick->held());
        // 60 reference pixels right of a 120 travel, minus the 0.15 dead zone.
        in.setTouch(3, down + Vec2(60, 0) * c.scale, true);
        u.world.tick(1.0 / 60);
        EXPECT_NEAR(u.h(), (0.5f - 0.15f) / 0.85f, 1e-5f) << c.w;
        EXPECT_EQ(u.v(), 0);
        // Straight up past the ring: full up.
        in.setTouch(3, down + Vec2(0, -200) * c.scale, true);
        u.world.tick(1.0 / 60);
        EXPECT_NEAR(u.v(), 1, 1e-6f);
        EXPECT_NEAR(u.h(), 0, 1e-6f);
        // A little wobble inside the dead zone reads as centred.
        in.setTouch(3, down + Vec2(8, -8) * c.scale, true);
        u.world.tick(1.0 / 60);
        EXPECT_EQ(u.h(), 0);
        EXPECT_EQ(u.v(), 0);
        in.setTouch(3, down, false);
        u.world.tick(1.0 / 60);
        EXPECT_FALSE(u.stick->held());
        EXPECT_EQ(u.stick->value(), Vec2(0));
    }
}

TEST(TouchStickDrag, DrawsTheRingAndKnobWhereTheFingerIs) {
    TouchWorld u(1280, 720);
    u.world.tick(1.0 / 60);
    auto rest = u.painter.images();
    ASSERT_EQ(rest.size(), 3u);
    // At rest the 240 ring is centred in the 360 area (40, 320)..(400, 680).
    EXPECT_EQ(rest[0].rect, Rect(100, 380, 240, 240));
    EXPECT_EQ(rest[0].cornerRadius, 120);
    EXPECT_EQ(rest[2].rect, Rect(165, 445, 110, 110));
    u.world.input().setTouch(1, {200, 450}, true);
    u.world.tick(1.0 / 60);
    u.world.input().setTouch(1, {500, 450}, true);
    u.world.tick(1.0 / 60);
    auto held = u.painter.images();
    EXPECT_EQ(held[0].rect, Rect(80, 330, 240, 240));
    // The knob stops at the ring's edge, 120 right of the centre.
    EXPECT_EQ(held[2].rect, Rect(265, 395, 110, 110));
}

TEST(TouchStickDrag, HiddenStickLetsGoAndCountsForNothing) {
    TouchWorld u(1280, 720);
    Input& in = u.world.input();
    in.setPointer({200, 500}, true);
    u.world.tick(1.0 / 60);
    in.setPointer({320, 500}, true);
    u.world.tick(1.0 / 60);
    EXPECT_NEAR(u.h(), 1, 1e-6f);
    u.canvasObj->getComponent<Canvas>()->setEnabled(false);
    u.world.tick(1.0 / 60);
    EXPECT_EQ(u.h(), 0);
    EXPECT_FALSE(u.stick->held());
}

TEST(TouchAxes, LargestMagnitudeWinsAndAnOverrideWinsOverAll) {
    TouchWorld u(1280, 720);
    Input& in = u.world.input();
    in.setTouch(1, {200, 500}, true);
    u.world.tick(1.0 / 60);
    in.setTouch(1, {260, 500}, true);   // stick about 0.41 right
    u.world.tick(1.0 / 60);
    const float stick = (0.5f - 0.15f) / 0.85f;
    struct Case { const char* what; float device; std::optional<float> override_; float want; };
    const Case cases[] = {
        {"stick alone", 0, {}, stick},
        {"keyboard left is larger", -1, {}, -1},
        {"pad a little right is smaller", 0.3f, {}, stick},
        {"an override wins even when smaller", -1, 0.2f, 0.2f},
        {"an override of 0 holds the axis still", 1, 0.0f, 0},
    };
    for (const Case& c : cases) {
        in.setAxis("Horizontal", c.device);
        if (c.override_) in.setAxisOverride("Horizontal", *c.override_);
        else in.clearAxisOverride("Horizontal");
        EXPECT_NEAR(u.h(), c.want, 1e-6f) << c.what;
    }
    // An axis no stick drives comes from the input state alone.
    in.setAxis("Throttle", 0.7f);
    EXPECT_FLOAT_EQ(TouchInput::of(u.world).getAxis("Throttle"), 0.7f);
}

TEST(TouchKeys, ButtonsHoldVirtualKeysWithEdges) {
    TouchWorld u(1280, 720);
    TouchButton& jump = u.touchButton("Jump", {-40, -40});   // x 1120..1240, y 560..680
    TouchButton& use = u.touchButton("e", {-200, -40});      // x 960..1080
    TouchInput ti = TouchInput::of(u.world);
    Input& in = u.world.input();
    u.world.tick(1.0 / 60);
    EXPECT_FALSE(ti.getKey("Jump"));

    // One finger on the stick and one on the jump button at the same time.
    in.setTouch(1, {200, 500}, true);
    in.setTouch(2, {1180, 620}, true);
    u.world.tick(1.0 / 60);
    EXPECT_TRUE(ti.getKey("Jump"));
    EXPECT_TRUE(ti.getKeyDown("Jump"));
    EXPECT_TRUE(jump.held());
    EXPECT_TRUE(u.stick->held());
    u.world.tick(1.0 / 60);
    EXPECT_TRUE(ti.getKey("Jump"));
    EXPECT_FALSE(ti.getKeyDown("Jump")) << "down only in the frame it went down";
    in.setTouch(2, {1180, 620}, false);
    u.world.tick(1.0 / 60);
    EXPECT_FALSE(ti.getKey("Jump"));
    EXPECT_TRUE(ti.getKeyUp("Jump"));
    u.world.tick(1.0 / 60);
    EXPECT_FALSE(ti.getKeyUp("Jump"));
    EXPECT_TRUE(u.stick->held()) << "the stick finger was never lifted";

    // The keyboard's key of the same name is the same virtual key; a touch while it is held is no
    // new press.
    u.device.next([](Input& i) { i.setKey("e", true); });
    u.world.tick(1.0 / 60);
    EXPECT_TRUE(ti.getKeyDown("e"));
    in.setTouch(4, {1020, 620}, true);
    u.world.tick(1.0 / 60);
    EXPECT_TRUE(use.held());
    EXPECT_TRUE(ti.getKey("e"));
    EXPECT_FALSE(ti.getKeyDown("e"));
    u.device.next([](Input& i) { i.setKey("e", false); });
    u.world.tick(1.0 / 60);
    EXPECT_TRUE(ti.getKey("e")) << "still held by the finger";
    EXPECT_FALSE(ti.getKeyUp("e"));

    // A named input button counts too.
    in.setButton("Jump", true);
    EXPECT_TRUE(ti.getKey("Jump"));
    in.setButton("Jump", false);

    // Hiding the button lets its key go.
    use.object().setActive(false);
    EXPECT_FALSE(ti.getKey("e"));
    EXPECT_TRUE(ti.getKeyUp("e"));
}

}  // namespace

namespace {

TEST(TouchScene, ControlsFromAFileWithTheirDefaultPlaces) {
    UiWorld u(1280, 720);
    registerTouchTypes();
    Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/ui"});
    ASSERT_EQ(u.world.scenes().loadNowFile("race_controls.json"), "");
    u.world.tick(1.0 / 60);
    SceneObject* jump = u.world.findByPath("Controls/Jump");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->getComponent<RectTransform>()->screenRect(), Rect(1100, 540, 140, 140));
    auto* stick = u.world.findByPath("Controls/Stick")->getComponent<TouchStick>();
    EXPECT_EQ(stick->getComponent<RectTransform>()->screenRect(), Rect(40, 320, 360, 360));
    EXPECT_EQ(stick->deadZone, 0.2f);

    Input& in = u.world.input();
    in.setTouch(1, {220, 500}, true);
    in.setTouch(2, {1170, 610}, true);
    u.world.tick(1.0 / 60);
    in.setTouch(1, {220, 380}, true);   // straight up a full ring radius
    u.world.tick(1.0 / 60);
    TouchInput ti = TouchInput::of(u.world);
    EXPECT_NEAR(ti.getAxis("Vertical"), 1, 1e-6f);
    EXPECT_TRUE(ti.getKey("Jump"));
    EXPECT_FALSE(ti.getKeyDown("Jump"));
}

}  // namespace
