// The launcher's card layout: as many cards as there are demos, as big as the area allows, centred.
#include "kits/launcher/card_grid.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

const Vec2 kArea{1200, 560};
const Vec2 kCard{370, 318};
constexpr float kGap = 28;

TEST(CardGrid, PicksTheColumnsThatGiveTheBiggestCards) {
    // Each expected scale is the tighter of the width and height fits, never above 1. Seven cards
    // in 4×2 fit by width at (1200 - 84) / 1480 ≈ 0.754 and by height at 532 / 636 ≈ 0.836, so
    // 0.754 holds. Three in a row would fit at about 1.03 and stay at 1.
    struct Case { int count; int columns; int rows; float scale; };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 1},
        {3, 3, 1, 1},
        {4, 2, 2, (560 - 28) / (2 * 318.0f)},  // 2×2 and 3+1 are as big: the first of the two
        {6, 3, 2, (560 - 28) / (2 * 318.0f)},
        {7, 4, 2, (1200 - 3 * 28) / (4 * 370.0f)},
        {13, 5, 3, (560 - 2 * 28) / (3 * 318.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CardGrid g = layoutCards(c.count, kArea, kCard, kGap);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_NEAR(g.scale, c.scale, 1e-5f);
        ASSERT_EQ(g.centres.size(), static_cast<std::size_t>(std::max(c.count, 0)));
    }
}

TEST(CardGrid, CardsStayInsideTheAreaWithoutOverlapping) {
    for (int count = 1; count <= 20; ++count) {
        SCOPED_TRACE(count);
        CardGrid g = layoutCards(count, kArea, kCard, kGap);
        EXPECT_NEAR(g.cardSize.x / g.cardSize.y, kCard.x / kCard.y, 1e-4f) << "cards keep their shape";
        for (std::size_t i = 0; i < g.centres.size(); ++i) {
            const Vec2 c = g.centres[i];
            // Centres are measured from the middle of the area, so a card's far edge may reach 600
            // across and 280 up or down.
            EXPECT_LE(std::abs(c.x) + g.cardSize.x / 2, kArea.x / 2 + 1e-3f);
            EXPECT_LE(std::abs(c.y) + g.cardSize.y / 2, kArea.y / 2 + 1e-3f);
            for (std::size_t j = 0; j < i; ++j) {
                const Vec2 d = glm::abs(c - g.centres[j]);
                // Being clear on one axis is enough, since neighbours in a row share their y. The
                // gap stays 28 however far the cards shrink.
                EXPECT_TRUE(d.x >= g.cardSize.x + kGap - 1e-3f || d.y >= g.cardSize.y + kGap - 1e-3f) << i << " and " << j;
            }
        }
    }
}

TEST(CardGrid, AShortLastRowIsCentred) {
    CardGrid g = layoutCards(5, kArea, kCard, kGap);
    // Has to hold before the indices below mean anything: with three columns, cards 0 to 2 fill
    // the first row and 3 and 4 the second.
    ASSERT_EQ(g.columns, 3);
    EXPECT_NEAR(g.centres[3].x, -g.centres[4].x, 1e-3f);
    EXPECT_NEAR(g.centres[1].x, 0, 1e-3f);
    EXPECT_NEAR(g.centres[0].y, -g.centres[3].y, 1e-3f);
}

}  // namespace
