#pragma once
// Several images of one size laid out in a grid, row by row.
#include "engine/render/image.h"

#include <vector>

namespace cr::critters {

/// A grid of `columns` images per row, each cell the size of the first image; cells past the last
/// image and pixels an image lacks stay `fill` (RGBA bytes).
Image tileImages(const std::vector<Image>& images, int columns, const std::uint8_t fill[4]);

}  // namespace cr::critters
