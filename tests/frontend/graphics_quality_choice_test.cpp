// The settings panel's graphics row: a press stores the level and applies it at once, the chosen
// button is lit, a level that is no level changes nothing, and the next start shows the stored one.
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "front_world.h"
#include "frontend/graphics_quality_choice.h"

#include <gtest/gtest.h>

using namespace cr;
using fetest::FrontWorld;

namespace {

// The component under test with its three button images. The world owns them all, so the pointers
// last only as long as its objects do.
struct Row {
    GraphicsQualityChoice* choice = nullptr;
    ui::Image* low = nullptr;
    ui::Image* medium = nullptr;
    ui::Image* high = nullptr;
};

// Builds the row without a scene file, so the three image references are set by hand before the
// first frame runs.
Row buildRow(World& world) {
    Row r;
    SceneObject& row = world.createObject("Graphics");
    // Each button is only an image under the row. The tests call SetQuality directly instead of
    // pressing, so no button component is needed.
    auto button = [&](const char* name) {
        SceneObject& b = world.createObject(name);
        b.transform().setParent(&row.transform());
        return &b.addComponent<ui::Image>();
    };
    r.low = button("Low");
    r.medium = button("Medium");
    r.high = button("High");
    r.choice = &row.addComponent<GraphicsQualityChoice>();
    r.choice->low = Ref<ui::Image>(r.low);
    r.choice->medium = Ref<ui::Image>(r.medium);
    r.choice->high = Ref<ui::Image>(r.high);
    return r;
}

TEST(GraphicsQualityChoice, APressStoresAndAppliesTheLevelAndLightsItsButton) {
    FrontWorld w(cr::test::kHostUi | cr::test::kHostRender);
    RenderSystem& render = w.host.render();
    // Medium is set before the row exists, so the row has to read the level from the render
    // system, as no level is stored yet.
    render.setQuality(GraphicsQuality::Medium);
    Row row = buildRow(w.world);
    w.frames(1);
    // Both colours are read from the component, so the test holds whatever values they are given
    // there.
    const Colour on = row.choice->chosenColour, off = row.choice->otherColour;
    EXPECT_EQ(row.medium->colour, on) << "the level in force shows before any press";
    EXPECT_EQ(row.low->colour, off);
    EXPECT_FALSE(w.store->hasKey("Graphics_Quality")) << "showing the panel stores nothing";

    row.choice->SetQuality("high");
    EXPECT_EQ(w.store->getString("Graphics_Quality", ""), "high");
    EXPECT_EQ(render.quality(), GraphicsQuality::High);
    EXPECT_EQ(render.qualityLevers().msaaSamples, 4);
    EXPECT_EQ(row.high->colour, on);
    EXPECT_EQ(row.medium->colour, off);

    // An unknown name after a valid one must leave the stored text, the render quality and the lit
    // button all at high, not fall back to a default.
    row.choice->SetQuality("ultra");
    EXPECT_EQ(w.store->getString("Graphics_Quality", ""), "high");
    EXPECT_EQ(render.quality(), GraphicsQuality::High);
    EXPECT_EQ(row.high->colour, on);
}

// The host here has no render system to ask, so the row can only take its level from the store,
// which is filled before the row's first frame.
TEST(GraphicsQualityChoice, WithoutARenderSystemTheStoredLevelShows) {
    FrontWorld w;  // no render system
    w.store->setString("Graphics_Quality", "low");
    Row row = buildRow(w.world);
    w.frames(1);
    EXPECT_EQ(row.low->colour, row.choice->chosenColour);
    EXPECT_EQ(row.high->colour, row.choice->otherColour);
}

}  // namespace
