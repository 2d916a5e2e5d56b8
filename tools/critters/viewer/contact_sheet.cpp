/*
 * Paints a sheet in the fill colour, then copies the images over it cell by cell; no images or a
 * column count of zero or less gives a default Image.
 */
#include "tools/critters/viewer/contact_sheet.h"

#include <algorithm>

namespace cr::critters {

Image tileImages(const std::vector<Image>& images, int columns, const std::uint8_t fill[4]) {
    if (images.empty() || columns <= 0) return {};
    const int cw = images.front().width, ch = images.front().height;
    const int count = static_cast<int>(images.size());
    // Columns never exceed the image count, and rows round up: 5 images in 4 columns give (5 + 3)
    // / 4 = 2 rows.
    const int cols = std::min(columns, count), rows = (count + cols - 1) / cols;
    Image sheet(cw * cols, ch * rows);
    for (std::size_t i = 0; i < sheet.pixels.size(); i += 4)
        std::copy(fill, fill + 4, sheet.pixels.begin() + static_cast<long>(i));
    for (int k = 0; k < count; ++k) {
        const Image& img = images[static_cast<std::size_t>(k)];
        const int ox = (k % cols) * cw, oy = (k / cols) * ch;
        for (int y = 0; y < std::min(ch, img.height); ++y)
            for (int x = 0; x < std::min(cw, img.width); ++x)
                std::copy(img.at(x, y), img.at(x, y) + 4, sheet.at(ox + x, oy + y));
    }
    return sheet;
}

}  // namespace cr::critters
