/*
 * Checks two viewer helpers that need no graphics context: tiling images into a contact sheet, and
 * placing a camera so that a box fits the view. The framing is verified by projecting the box's
 * corners with worldToScreen and comparing them with the screen's edges.
 */
#include "engine/render/camera.h"
#include "tools/critters/viewer/contact_sheet.h"
#include "tools/critters/viewer/view_framing.h"

#include <gtest/gtest.h>

namespace cr::critters {
namespace {

Image filled(int w, int h, std::uint8_t v) {
    Image img(w, h);
    for (auto& p : img.pixels) p = v;
    return img;
}

TEST(CritterViewerHelpers, TilesImagesRowByRow) {
    const std::uint8_t fill[4] = {1, 2, 3, 4};
    // Three 2 by 3 images in two columns need two rows, hence a sheet 4 wide and 6 high with the
    // third image starting at (0, 3).
    const Image sheet = tileImages({filled(2, 3, 10), filled(2, 3, 20), filled(2, 3, 30)}, 2, fill);
    ASSERT_EQ(sheet.width, 4);
    ASSERT_EQ(sheet.height, 6);
    EXPECT_EQ(sheet.at(0, 0)[0], 10);
    EXPECT_EQ(sheet.at(3, 2)[0], 20);
    EXPECT_EQ(sheet.at(1, 5)[0], 30);
    // The cell after the last image keeps the fill.
    EXPECT_EQ(sheet.at(3, 5)[0], 1);
    EXPECT_EQ(sheet.at(3, 5)[3], 4);
    EXPECT_TRUE(tileImages({}, 4, fill).empty());
}

TEST(CritterViewerHelpers, FramingKeepsTheWholeBoxInView) {
    struct Case {
        Box box;
        float aspect, pitch;
    };
    // The second box is off centre in z, and the third is wide and flat in a narrow view, where
    // the width sets the distance.
    const Case cases[] = {
        {{{-0.3f, 0, -1.2f}, {0.3f, 1.6f, 1.2f}}, 4.0f / 3.0f, 12},
        {{{-0.9f, 0, -1.5f}, {0.9f, 2.5f, 1.9f}}, 320.0f / 260.0f, 20},
        {{{-1.2f, 0, -0.3f}, {1.2f, 0.5f, 0.3f}}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        const CameraDesc cam = frameBox(c.box, c.aspect, c.pitch);
        const int h = 600, w = static_cast<int>(h * c.aspect);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, so i = 5
            // takes max x, min y, max z. If all eight corners are in view, the whole box is,
            // because it is convex.
            const glm::vec3 corner(i & 1 ? c.box.max.x : c.box.min.x, i & 2 ? c.box.max.y : c.box.min.y,
                                   i & 4 ? c.box.max.z : c.box.min.z);
            const auto s = worldToScreen(cam, w, h, corner);
            // Stops before s is dereferenced when a corner has no screen position.
            ASSERT_TRUE(s.has_value());
            minX = std::min(minX, s->x);
            maxX = std::max(maxX, s->x);
            minY = std::min(minY, s->y);
            maxY = std::max(maxY, s->y);
        }
        EXPECT_GE(minX, 0.0f);
        EXPECT_LE(maxX, static_cast<float>(w));
        EXPECT_GE(minY, 0.0f);
        EXPECT_LE(maxY, static_cast<float>(h));
        // ...and fills a good part of it along at least one side.
        EXPECT_GT(std::max((maxX - minX) / static_cast<float>(w), (maxY - minY) / static_cast<float>(h)), 0.6f);
    }
}

}  // namespace
}  // namespace cr::critters
