/*
 * Paints the course model into an RGB byte buffer, layer by layer, and turns that buffer into PNG
 * bytes. The land is set pixel by pixel; everything after it is made of Canvas dots, a line being
 * a row of them. Colours are never blended, so a later layer overwrites an earlier one and the
 * order of the blocks in drawCourseMap decides what stays visible. Most areas scale with ppu,
 * while thin lines and markers have fixed pixel sizes.
 */
#include "tools/course/course_map.h"

#include <algorithm>
#include <cmath>

// Static, so it cannot clash with another copy in a program that also links the renderer.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace cr::course {

namespace {

struct Rgb { float r, g, b; };

// Splits 0xRRGGBB into channels from 0 to 1: 0x7FBF4D gives 127/255, 191/255 and 77/255, about
// 0.50, 0.75 and 0.30.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// Keeps a reference to the image, which must outlive it and have its buffer sized to width *
// height * 3 before the first set().
class Canvas {
public:
    Canvas(MapImage& img, Vec2 min, float ppu) : img_(img), min_(min), ppu_(ppu) {}
    void set(int x, int y, Rgb c) {
        // Pixels outside the picture are dropped here, so dots and lines may run over the border
        // without checks of their own.
        if (x < 0 || y < 0 || x >= img_.width || y >= img_.height) return;
        unsigned char* p = &img_.rgb[static_cast<std::size_t>((y * img_.width + x) * 3)];
        // A channel outside 0 to 1 would not fit the byte once scaled. The fraction is cut, so 0.5
        // becomes 127.
        p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0f, 1.0f) * 255);
        p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0f, 1.0f) * 255);
        p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    }
    // World (x, z) to pixel: +Z is up the picture.
    Vec2 px(Vec2 w) const { return {(w.x - min_.x) * ppu_, static_cast<float>(img_.height) - 1 - (w.y - min_.y) * ppu_}; }
    // Tests each pixel of the surrounding square against the radius. The centre pixel passes even
    // for a radius of 0.4. With 1.5 the square is 5 wide and its middle 3 by 3 is filled: a corner
    // gives 1 + 1 = 2, under 2.25, but two steps out gives 4.
    void dot(Vec2 w, float radiusPx, Rgb c) {
        const Vec2 p = px(w);
        const int r = static_cast<int>(std::ceil(radiusPx));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= radiusPx * radiusPx) set(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, c);
    }
    void line(Vec2 a, Vec2 b, Rgb c, float widthPx = 1) {
        const float len = glm::length(px(b) - px(a));
        // About one dot per pixel: a length of 10.7 pixels takes 10 steps and 11 dots. The minimum
        // of 1 keeps the division below defined when the ends are less than a pixel apart.
        const int n = std::max(1, static_cast<int>(len));
        for (int i = 0; i <= n; ++i) dot(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)), widthPx * 0.5f, c);
    }

private:
    MapImage& img_;
    Vec2 min_;
    float ppu_;
};

}  // namespace

// Needs a model whose line, terrain and ground are set, as buildCourse leaves them, and a ppu
// above 0, since pixels are divided by it.
MapImage drawCourseMap(const CourseModel& m, float ppu) {
    MapImage img;
    const Vec2 size = m.groundMax - m.groundMin;
    img.width = static_cast<int>(size.x * ppu);
    img.height = static_cast<int>(size.y * ppu);
    img.rgb.assign(static_cast<std::size_t>(img.width * img.height * 3), 0);
    Canvas cv(img, m.groundMin, ppu);
    const CourseLine& line = *m.line;
    const Rgb grass = hex(0x7FBF4D), dirt = hex(0xC9A36B), water = hex(0x4FA3D9);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Samples the pixel's centre, with the top row at the largest z: with 100 rows at 2
            // pixels per unit, row 0 reads min + 49.75 and row 99 reads min + 0.25.
            const Vec2 w = m.groundMin + Vec2((static_cast<float>(x) + 0.5f) / ppu, (static_cast<float>(img.height - 1 - y) + 0.5f) / ppu);
            const float h = m.ground->heightAt(w);
            Rgb c = grass;
            // Higher land is lighter: height 0 gives 0.75 and height 4 gives 0.85. The limits are
            // reached at heights -10 and 16.
            const float shade = std::clamp(0.75f + h * 0.025f, 0.5f, 1.15f);
            c = {c.r * shade, c.g * shade, c.b * shade};
            if (h < m.data.terrain.waterLevel) c = water;
            cv.set(x, y, c);
        }
    }
    // Discs half a unit apart merge into a ribbon that follows the path's half width. They also
    // cover water painted by the loop above, so the ford has to be put back afterwards.
    for (float s = 0; s <= line.centre().length(); s += 0.5f) cv.dot(line.centre().at(s), line.halfWidth(s) * ppu, dirt);
    // The ford: the water runs over the dirt there.
    for (float s = 0; s <= m.terrain->stream().length(); s += 0.5f)
        if (m.ground->heightAt(m.terrain->stream().at(s)) < m.data.terrain.waterLevel)
            cv.dot(m.terrain->stream().at(s), m.data.terrain.stream.halfWidth * ppu, water);
    for (const SlowZone& z : m.layout.slowZones) {
        const Rgb c = z.kind == "mud" ? hex(0x7A5230) : hex(0x2E6FA0);
        // A stripe along the zone's middle, narrower than the zone itself: a size.x of 4 gives a
        // radius of 0.7 units.
        for (float s = z.s0; s <= z.s1; s += 0.5f) cv.dot(line.centre().offset(s, z.lateral), z.size.x * 0.5f * ppu * 0.35f, c);
    }
    for (const FencePanel& f : m.layout.fences) {
        const float yaw = glm::radians(f.yaw);
        // Yaw 0 runs along +Z and 90 degrees along +X; the panel reaches half its length each way
        // from its position.
        const Vec2 d(std::sin(yaw), std::cos(yaw));
        const Vec2 c(f.position.x, f.position.z);
        cv.line(c - d * (f.length * 0.5f), c + d * (f.length * 0.5f), hex(0xB07A45), 1.5f);
    }
    for (const Prop& p : m.props) {
        const PropKind* k = m.data.scenery.kinds.find(p.kind);
        const Rgb c = p.kind == "pine" ? hex(0x2F6F2E) : p.kind == "oak" ? hex(0x69B342) : p.kind == "bush" ? hex(0x4E9A3A) : hex(0x9A9A92);
        // An obstacle gets a red disc and then a smaller one in its own colour, which leaves a red
        // ring: at radius 1, scale 1 and 10 pixels per unit, 7 pixels under 5. A kind missing from
        // the scenery counts as radius 1.
        cv.dot({p.position.x, p.position.z}, std::max(1.0f, (k ? k->radius : 1) * p.scale * ppu * 0.7f), p.obstacle ? hex(0xE04040) : c);
        if (p.obstacle) cv.dot({p.position.x, p.position.z}, std::max(0.5f, (k ? k->radius : 1) * p.scale * ppu * 0.5f), c);
    }
    const Rgb lineColours[] = {hex(0xFFFFFF), hex(0xF08030), hex(0xD8B070), hex(0x704020),
                               hex(0xF0F0F0), hex(0xF0A020), hex(0xA05030), hex(0x8090B0)};
    // A line with fewer than two points draws nothing, and the colours repeat after eight lines.
    for (std::size_t i = 0; i < m.lines.size(); ++i)
        for (std::size_t k = 1; k < m.lines[i].points.size(); ++k)
            cv.line({m.lines[i].points[k - 1].x, m.lines[i].points[k - 1].z}, {m.lines[i].points[k].x, m.lines[i].points[k].z},
                    lineColours[i % 8], 0.8f);
    for (const CoinPlace& c : m.layout.coins) cv.dot({c.position.x, c.position.z}, 1.6f, hex(0xFFD23F));
    // Draws a bar centred on the place, at right angles to the path's direction at its s.
    auto across = [&](const PathPlace& p, float width, Rgb c, float w) {
        const Vec2 r = line.centre().right(p.s);
        const Vec2 o(p.position.x, p.position.z);
        cv.line(o - r * (width * 0.5f), o + r * (width * 0.5f), c, w);
    };
    for (const JumpSpot& j : m.layout.jumps) across(j, j.width, j.kind == "log" ? hex(0x7A5230) : hex(0x503820), 2.5f);
    for (std::size_t i = 0; i < m.layout.checkpoints.size(); ++i)
        across(m.layout.checkpoints[i], m.layout.checkpoints[i].width + 2, i + 1 == m.layout.checkpoints.size() ? hex(0xFFFFFF) : hex(0xE03030), 3);
    for (const StartPlace& s : m.layout.starts) cv.dot({s.position.x, s.position.z}, 2, s.index == 0 ? hex(0x2050FF) : hex(0x202020));
    // Empty when the layout had no starts; the first key has no earlier one to be joined to.
    for (std::size_t i = 0; i < m.flyover.positions.size(); ++i) {
        cv.dot({m.flyover.positions[i].x, m.flyover.positions[i].z}, 3, hex(0xFF40FF));
        if (i) cv.line({m.flyover.positions[i - 1].x, m.flyover.positions[i - 1].z}, {m.flyover.positions[i].x, m.flyover.positions[i].z}, hex(0xFF40FF), 1);
    }
    return img;
}

// Rows are packed without padding, so the stride is width * 3. An empty result means the encoder
// produced nothing.
std::vector<unsigned char> encodePng(const MapImage& image) {
    std::vector<unsigned char> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // The encoder takes a plain function pointer, so the lambda cannot capture and the
            // output vector comes in through ctx.
            auto* o = static_cast<std::vector<unsigned char>*>(ctx);
            const auto* b = static_cast<const unsigned char*>(data);
            o->insert(o->end(), b, b + size);
        },
        &out, image.width, image.height, 3, image.rgb.data(), image.width * 3);
    return out;
}

}  // namespace cr::course
