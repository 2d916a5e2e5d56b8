// Sliders: dragging and setting from code both call onValueChanged with the new value, and only
// when it changed.
#include "ui_fixture.h"

#include <gtest/gtest.h>

using namespace cr;
using namespace cr::ui;
using uitest::UiWorld;

namespace {

struct SliderWorld : UiWorld {
    Slider* slider = nullptr;
    SliderWorld(float minV, float maxV, bool whole = false) {
        SceneObject& canvas = this->canvas();
        // 400×40 at the centre of a 1280×720 window: x 440..840; the handle is 40 across, so the
        // handle's centre runs from 460 to 820.
        SceneObject& o = element(canvas, "Music", {0.5f, 0.5f}, {0, 0}, {400, 40});
        slider = &o.addComponent<Slider>();
        slider->minValue = minV;
        slider->maxValue = maxV;
        slider->wholeNumbers = whole;
        slider->onValueChanged.push_back(uitest::valueEvent(*probe));
    }
};

TEST(SliderMath, PositionsAlongEachDirection) {
    const Rect r(440, 340, 400, 40);
    struct Case { SliderDirection dir; Vec2 p; float t; };
    const Case cases[] = {
        {SliderDirection::LeftToRight, {460, 360}, 0},   {SliderDirection::LeftToRight, {550, 360}, 0.25f},
        {SliderDirection::LeftToRight, {400, 360}, 0},   {SliderDirection::LeftToRight, {900, 360}, 1},
        {SliderDirection::RightToLeft, {550, 360}, 0.75f},
    };
    for (const Case& c : cases) EXPECT_EQ(sliderNormalizedAt(r, c.dir, 40, c.p), c.t);
    const Rect v(600, 100, 40, 400);  // handle centre runs from y 120 to 480
    EXPECT_EQ(sliderNormalizedAt(v, SliderDirection::BottomToTop, 40, {620, 390}), 0.25f);
    EXPECT_EQ(sliderNormalizedAt(v, SliderDirection::TopToBottom, 40, {620, 390}), 0.75f);
    EXPECT_EQ(sliderHandleCentre(r, SliderDirection::LeftToRight, 40, 0.5f), Vec2(640, 360));
    EXPECT_EQ(sliderHandleCentre(v, SliderDirection::BottomToTop, 40, 1), Vec2(620, 120));
}

TEST(SliderDrag, EveryChangeCallsTheEventWithTheNewValue) {
    SliderWorld u(0, 10);
    u.frame({550, 360}, true);   // a quarter of the way
    u.frame({640, 355}, true);   // half
    u.frame({1000, 300}, true);  // past the end, off the slider: still dragging
    u.frame({1100, 300}, true);  // still the end: no change, no call
    u.frame({1100, 300}, false);
    EXPECT_EQ(u.probe->values, (std::vector<float>{2.5f, 5, 10}));
    EXPECT_EQ(u.slider->value(), 10);
    // After the release, moving the mouse changes nothing.
    u.frame({460, 360}, false);
    EXPECT_EQ(u.slider->value(), 10);
}

TEST(SliderDrag, WholeNumbersAndInteractable) {
    SliderWorld u(0, 10, true);
    u.frame({550, 360}, true);   // 2.5 rounds to 3
    u.frame({560, 360}, true);   // 2.78 rounds to 3 again: no call
    u.frame({568, 360}, false);  // the release at 3.0 is no change either
    EXPECT_EQ(u.probe->values, (std::vector<float>{3}));
    u.slider->interactable = false;
    u.frame({820, 360}, true);
    u.frame({820, 360}, false);
    EXPECT_EQ(u.slider->value(), 3);
    EXPECT_EQ(u.probe->values.size(), 1u);
}

TEST(SliderCode, SetValueCallsOnlyOnChange) {
    SliderWorld u(0, 1);
    u.slider->setValue(0.4f);
    u.slider->setValue(0.4f);
    u.slider->setValue(7);   // clamped to 1
    u.slider->setValue(3);   // still 1
    u.slider->setValueWithoutNotify(0.2f);
    EXPECT_EQ(u.probe->values, (std::vector<float>{0.4f, 1}));
    EXPECT_EQ(u.slider->value(), 0.2f);
    // A range changed later re-clamps what is shown and read.
    u.slider->maxValue = 0.1f;
    EXPECT_EQ(u.slider->value(), 0.1f);
    EXPECT_EQ(u.slider->normalizedValue(), 1);
}

TEST(SliderPaint, TrackFillAndHandleFollowTheValue) {
    SliderWorld u(0, 1);
    u.slider->setValueWithoutNotify(0.5f);
    u.world.tick(1.0 / 60);
    auto images = u.painter.images();
    ASSERT_EQ(images.size(), 3u);
    // Track: 40% of the slider's thickness, centred.
    EXPECT_EQ(images[0].rect, Rect(440, 352, 400, 16));
    // Fill up to the handle's centre, handle a 40 pixel disc at x 640.
    EXPECT_EQ(images[1].rect, Rect(440, 352, 200, 16));
    EXPECT_EQ(images[2].rect, Rect(620, 340, 40, 40));
    EXPECT_EQ(images[2].cornerRadius, 20);
    u.slider->setValueWithoutNotify(0);
    u.world.tick(1.0 / 60);
    // At 0 the fill is the first 20 pixels, under the handle.
    EXPECT_EQ(u.painter.images()[1].rect, Rect(440, 352, 20, 16));
}

}  // namespace
