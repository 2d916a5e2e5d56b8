#pragma once
// A small RGBA pixel canvas for drawing chunky pixel art by hand-placed shapes: filled rectangles,
// discs and ellipses, lines, and a dark outline around whatever was drawn. Colours never blend
// (pixel art has no anti-aliasing); an alpha below 255 is written as it is.
#include "engine/render/image.h"

#include <cstdint>
#include <string_view>

namespace cr::sprites {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

/// "#RRGGBB" or "#RRGGBBAA"; anything else is a programming error and gives magenta.
Rgba hex(std::string_view text);

class Canvas {
public:
    Canvas(int width, int height) : image_(width, height) {}
    int width() const { return image_.width; }
    int height() const { return image_.height; }

    /// Pixels outside the canvas are ignored.
    void set(int x, int y, Rgba c);
    Rgba get(int x, int y) const;
    bool empty(int x, int y) const { return get(x, y).a == 0; }

    void rect(int x, int y, int w, int h, Rgba c);
    /// Every pixel whose centre lies within the ellipse around (cx, cy) with radii rx, ry.
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    void disc(float cx, float cy, float r, Rgba c) { ellipse(cx, cy, r, r, c); }
    /// One pixel wide, end points included.
    void line(int x0, int y0, int x1, int y1, Rgba c);
    /// Paints `c` on every empty pixel next (4-way) to a drawn one, inside the rectangle given.
    void outline(Rgba c, int x = 0, int y = 0, int w = -1, int h = -1);
    /// Copies `other` in with its top-left at (x, y); empty pixels of `other` leave this one as is.
    void paste(const Canvas& other, int x, int y);

    const Image& image() const { return image_; }

private:
    Image image_;
};

}  // namespace cr::sprites
