/*
 * Fills small images pixel by pixel. The disc and the ring are plain white and carry their shape
 * in alpha alone, worked out from each pixel's distance to the centre.
 */
#include "engine/render/procedural_textures.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {
// Measured from the pixel's middle in units of half the image: 1 at the middle of an edge, about
// 1.41 towards the corners.
float distanceFromCentre(int x, int y, int size) {
    float h = size * 0.5f;
    float dx = (x + 0.5f - h) / h, dy = (y + 0.5f - h) / h;
    return std::sqrt(dx * dx + dy * dy);
}
unsigned char toByte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

Image makeSoftDisc(int size, float hardness) {
    Image img(size, size);
    // Stops short of 1 because 1 - hardness is a divisor below.
    hardness = std::clamp(hardness, 0.0f, 0.99f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = distanceFromCentre(x, y, size);
            float t = std::clamp((d - hardness) / (1.0f - hardness), 0.0f, 1.0f);
            // A smooth step turned over, level at both ends. With hardness 0.5, a distance of 0.75
            // gives t = 0.5 and alpha 128.
            float a = 1.0f - t * t * (3 - 2 * t);
            unsigned char* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = toByte(a);
        }
    return img;
}

Image makeRing(int size, float radius, float width) {
    Image img(size, size);
    width = std::max(width, 1e-3f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = (distanceFromCentre(x, y, size) - radius) / width;
            unsigned char* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            // A bell curve: one `width` from the peak alpha is 35, and at two it rounds to 0.
            p[3] = toByte(std::exp(-d * d * 2.0f));
        }
    return img;
}

Image makeSolid(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    Image img(1, 1);
    img.pixels = {r, g, b, a};
    return img;
}

}  // namespace cr
