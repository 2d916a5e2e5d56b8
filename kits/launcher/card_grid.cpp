/*
 * Tries each column count from 1 to count, keeps the one with the largest card scale, then places
 * the centres row by row around the area's middle.
 */
#include "kits/launcher/card_grid.h"

#include <algorithm>

namespace cr {

CardGrid layoutCards(int count, Vec2 area, Vec2 maxCard, float gap) {
    CardGrid g;
    if (count <= 0 || maxCard.x <= 0 || maxCard.y <= 0) return g;
    for (int columns = 1; columns <= count; ++columns) {
        // Rounds up: 5 cards in 3 columns take (5 + 2) / 3 = 2 rows.
        int rows = (count + columns - 1) / columns;
        float sx = (area.x - gap * static_cast<float>(columns - 1)) / (static_cast<float>(columns) * maxCard.x);
        float sy = (area.y - gap * static_cast<float>(rows - 1)) / (static_cast<float>(rows) * maxCard.y);
        float s = std::clamp(std::min(sx, sy), 0.0f, 1.0f);
        const float eps = 1e-5f;
        // The first try is accepted even at scale 0, so g.columns is never 0 in the divisions
        // below. eps lets nearly equal scales count as a tie.
        bool better = g.columns == 0 || s > g.scale + eps || (s >= g.scale - eps && rows < g.rows);
        if (!better) continue;
        g.columns = columns;
        g.rows = rows;
        g.scale = s;
    }
    g.cardSize = maxCard * g.scale;
    const float stepX = g.cardSize.x + gap, stepY = g.cardSize.y + gap;
    const float top = -(static_cast<float>(g.rows) * stepY - gap) / 2 + g.cardSize.y / 2;
    for (int i = 0; i < count; ++i) {
        int row = i / g.columns, col = i % g.columns;
        int inRow = std::min(g.columns, count - row * g.columns);
        // Centres the row on its own cards: two cards 300 wide with a gap of 20 start at -(640 -
        // 20) / 2 + 150 = -160, and the second lands at 160.
        float left = -(static_cast<float>(inRow) * stepX - gap) / 2 + g.cardSize.x / 2;
        g.centres.push_back({left + static_cast<float>(col) * stepX, top + static_cast<float>(row) * stepY});
    }
    return g;
}

}  // namespace cr
