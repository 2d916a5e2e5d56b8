#pragma once
// Where the library launcher's cards go: as many cards as there are demos, as big as fits.
#include "engine/math/math.h"

#include <vector>

namespace cr {

struct CardGrid {
    int columns = 0;
    int rows = 0;
    /// Every card's size, reference pixels: the largest card at most `maxCard` that fits.
    Vec2 cardSize{0, 0};
    /// Scale of `cardSize` against `maxCard`, 0..1 (text and insets scale with it).
    float scale = 0;
    /// Each card's centre relative to the area's centre, reference pixels, y down; reading order.
    /// A last row that is not full is centred.
    std::vector<Vec2> centres;
};

/// Lays out `count` cards of `maxCard`'s shape in `area` (reference pixels) with `gap` reference
/// pixels between them. Picks the column count that gives the largest cards; on a tie, the one with
/// fewer rows, since the screen is landscape. An empty grid for count <= 0.
CardGrid layoutCards(int count, Vec2 area, Vec2 maxCard, float gap);

}  // namespace cr
