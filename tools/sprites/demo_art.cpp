/*
 * Draws the demo's sprite sheets in code, one function per sheet, each filling canvases and adding
 * them as frames in playing or state order. Shapes are painted back to front, because later pixels
 * replace earlier ones, and an outline comes after the shapes it should surround. The critter,
 * star and blob helpers are shared by several frames. Variation comes from fixed seeds and
 * arithmetic, so repeated calls draw the same pictures.
 */
#include "tools/sprites/demo_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cr::sprites {

namespace {

constexpr float kPi = 3.14159265f;

// Outlines are a deep navy, never black.
const Rgba kInk = hex("#2A2F45");
const Rgba kWhite = hex("#FFFFFF");

// The sheets fill this by position, so reordering the fields would swap colours without a compile
// error.
struct CritterColours {
    Rgba body, belly, ear, feet, cheek;
};

// A round little critter, 24 x 24, standing with its feet at the bottom edge.
enum class Pose { Stand, Leap, Rest, Tumble };

Canvas critter(const CritterColours& c, Pose pose) {
    Canvas k(24, 24);
    const bool air = pose == Pose::Leap || pose == Pose::Tumble;
    // In the air the body sits two pixels higher and is narrower and taller, which leaves room for
    // the feet to hang below it.
    const float cy = air ? 12.5f : 14.5f;
    const float rx = air ? 6.5f : 7.5f, ry = air ? 7.5f : 6.8f;
    // Tail behind the body.
    k.disc(19.5f, cy + 3, 2.2f, c.body);
    k.set(21, static_cast<int>(cy) + 1, c.belly);
    // Ears.
    const int top = static_cast<int>(cy - ry);
    // Ears are placed from the top of the body, row 7 when standing and row 5 in the air. The body
    // ellipse is drawn after them and covers their lower inner corners.
    k.rect(6, top + 1, 3, 3, c.body);
    k.rect(7, top - 1, 2, 2, c.body);
    k.rect(15, top + 1, 3, 3, c.body);
    k.rect(15, top - 1, 2, 2, c.body);
    k.set(7, top + 1, c.ear);
    k.set(16, top + 1, c.ear);
    k.ellipse(12, cy, rx, ry, c.body);
    k.ellipse(12, cy + 3, rx * 0.55f, ry * 0.45f, c.belly);
    // Arms: up in the leap, flung wide in the tumble.
    if (pose == Pose::Leap) {
        // Each arm is two parallel lines one column apart, making it two pixels thick.
        k.line(5, static_cast<int>(cy), 3, static_cast<int>(cy) - 4, c.body);
        k.line(18, static_cast<int>(cy), 20, static_cast<int>(cy) - 4, c.body);
        k.line(4, static_cast<int>(cy), 2, static_cast<int>(cy) - 4, c.body);
        k.line(19, static_cast<int>(cy), 21, static_cast<int>(cy) - 4, c.body);
    } else if (pose == Pose::Tumble) {
        k.line(5, static_cast<int>(cy) + 1, 1, static_cast<int>(cy) - 1, c.body);
        k.line(18, static_cast<int>(cy) + 1, 22, static_cast<int>(cy) + 3, c.body);
    }
    // Feet.
    if (air) {
        k.rect(8, 19, 3, 2, c.feet);
        k.rect(13, 19, 3, 2, c.feet);
        if (pose == Pose::Tumble) {
            k.rect(6, 20, 2, 2, c.feet);
            k.rect(16, 20, 2, 2, c.feet);
        }
    } else {
        // Standing feet fill rows 21 and 22, leaving row 23 free for the outline.
        k.rect(7, 21, 4, 2, c.feet);
        k.rect(13, 21, 4, 2, c.feet);
    }
    // Face.
    const int ey = static_cast<int>(cy) - 2;
    if (pose == Pose::Tumble) {
        for (int x0 : {8, 14}) {
            // Two crossing diagonals in a 3 x 3 square make each eye an X.
            k.line(x0, ey, x0 + 2, ey + 2, kInk);
            k.line(x0 + 2, ey, x0, ey + 2, kInk);
        }
        k.rect(11, ey + 4, 2, 2, kInk);
    } else if (pose == Pose::Rest) {
        // Content, eyes closed in a smile.
        for (int x0 : {8, 14}) {
            // The middle pixel sits one row above its neighbours, so each closed eye is a small
            // arch.
            k.set(x0, ey + 1, kInk);
            k.set(x0 + 1, ey, kInk);
            k.set(x0 + 2, ey + 1, kInk);
        }
        k.set(11, ey + 4, kInk);
        k.set(12, ey + 4, kInk);
    } else {
        for (int x0 : {9, 14}) {
            k.rect(x0, ey, 2, 2, kInk);
            // Painted over the dark square, so it must follow it; this leaves a glint in the top
            // left corner.
            k.set(x0, ey, kWhite);
        }
        if (pose == Pose::Leap) k.rect(11, ey + 4, 2, 2, kInk);
        else k.set(11, ey + 4, kInk), k.set(12, ey + 4, kInk);
    }
    k.set(7, ey + 3, c.cheek);
    k.set(17, ey + 3, c.cheek);
    // This must come last: the outline fills only empty pixels around what is already drawn, so a
    // part added later would have no edge of its own.
    k.outline(kInk);
    return k;
}

// A five-pointed star filling `k` around (cx, cy), pointing up.
void star(Canvas& k, float cx, float cy, float outer, float inner, Rgba fill) {
    for (int y = 0; y < k.height(); ++y)
        for (int x = 0; x < k.width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Angle from straight up, folded into one point's half-width.
            float a = std::atan2(dx, -dy);
            const float step = 2 * kPi / 5;
            // Folds any angle into -36 to 36 degrees around the nearest point. For example, 80
            // degrees gives (80 + 36) mod 72 - 36 = 8, which is 8 degrees off the point at 72.
            a = std::fmod(std::fabs(a) + step / 2, step) - step / 2;
            const float t = std::fabs(a) / (step / 2);
            // The radius limit falls evenly from outer at a point (t = 0) to inner in a notch (t =
            // 1). With 9 and 4, halfway between them it is 6.5.
            const float edge = outer + (inner - outer) * t;
            if (r <= edge) k.set(x, y, fill);
        }
}

// A lumpy round blob: the radius wobbles around its edge, the same way for the same seed.
void blob(Canvas& k, float cx, float cy, float r, Rgba c, int seed) {
    for (int y = 0; y < k.height(); ++y)
        for (int x = 0; x < k.width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float a = std::atan2(dy, dx);
            // The factors 5 and 11 are whole numbers, so the edge meets itself where the angle
            // jumps from pi to -pi. Together the waves change the radius by at most 18 percent,
            // and the seed only shifts them around the edge.
            const float wobble = 1 + 0.12f * std::sin(5 * a + static_cast<float>(seed)) +
                                 0.06f * std::sin(11 * a + static_cast<float>(seed) * 2.3f);
            if (dx * dx + dy * dy <= r * r * wobble * wobble) k.set(x, y, c);
        }
}

// Leaves every other pixel of a checkerboard empty: the thin end of a puff of smoke.
void thin(Canvas& k) {
    // Setting a pixel replaces it without blending, so writing zero alpha erases it.
    for (int y = 0; y < k.height(); ++y)
        for (int x = 0; x < k.width(); ++x)
            if ((x + y) % 2 == 0) k.set(x, y, {0, 0, 0, 0});
}

}  // namespace

SheetArt heroSheet() {
    const CritterColours fox{hex("#F08A3C"), hex("#FFE2C0"), hex("#FFB38A"), hex("#7A5230"), hex("#FF9E9E")};
    SheetArt s{"hero", 24, 24, 12, true, {"ground", "air"}, {}};
    // Frames are added in the order of the names above: standing for the ground, leaping for the
    // air.
    s.frames.push_back(critter(fox, Pose::Stand));
    s.frames.push_back(critter(fox, Pose::Leap));
    return s;
}

SheetArt gameOverSheet() {
    const CritterColours blue{hex("#8FA8D9"), hex("#E4ECFA"), hex("#C9D6F2"), hex("#5E6A8A"), hex("#F2A7B8")};
    SheetArt s{"gameover", 24, 24, 12, true, {"rest", "tumble"}, {}};
    s.frames.push_back(critter(blue, Pose::Rest));
    s.frames.push_back(critter(blue, Pose::Tumble));
    return s;
}

SheetArt powerUpSheet() {
    SheetArt s{"powerup", 24, 24, 12, true, {"idle", "powered"}, {}};
    Canvas idle(24, 24);
    // The smaller, lighter star lies on the larger one, which stays visible as a rim.
    star(idle, 12, 12.5f, 9, 4, hex("#B8A77A"));
    star(idle, 12, 12.5f, 5, 2.3f, hex("#D6C89C"));
    idle.outline(kInk);
    s.frames.push_back(idle);

    Canvas on(24, 24);
    // Rays first, so the star sits on top of them.
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of pi turns the rays by 22.5 degrees, so none points straight up or
        // sideways. The first runs from (19, 15) to (23, 16).
        const float a = static_cast<float>(i) * kPi / 4 + kPi / 8;
        const int x0 = 12 + static_cast<int>(std::round(std::cos(a) * 8));
        const int y0 = 12 + static_cast<int>(std::round(std::sin(a) * 8));
        const int x1 = 12 + static_cast<int>(std::round(std::cos(a) * 11.5f));
        const int y1 = 12 + static_cast<int>(std::round(std::sin(a) * 11.5f));
        on.line(x0, y0, x1, y1, hex("#FFF3B0"));
    }
    star(on, 12, 12.5f, 10, 4.5f, hex("#FFD23F"));
    star(on, 12, 12.5f, 6, 2.8f, hex("#FFF3B0"));
    on.rect(11, 11, 2, 2, kWhite);
    // The outline is limited to columns and rows 3 to 20, so the ray tips beyond stay without a
    // dark edge.
    on.outline(hex("#B07A1A"), 3, 3, 18, 18);
    // Set after the outline, so these sparkles get no ring around them.
    on.set(4, 4, kWhite), on.set(19, 5, kWhite), on.set(20, 19, kWhite);
    s.frames.push_back(on);
    return s;
}

SheetArt laserSheet() {
    SheetArt s{"laser", 16, 32, 12, true, {}, {}};
    for (int f = 0; f < 2; ++f) {
        Canvas k(16, 32);
        // Both widths are even, which keeps the glow centred on the two-pixel core: columns 5 to
        // 10 in the first frame and 4 to 11 in the second.
        const int glow = f == 0 ? 6 : 8;
        k.rect(8 - glow / 2, 3, glow, 26, hex("#FF4F8B"));
        k.rect(6, 1, 4, 30, hex("#FFB3D1"));
        k.rect(7, 0, 2, 32, kWhite);
        // Rounded ends of the glow.
        for (int x : {8 - glow / 2, 8 + glow / 2 - 1}) {
            // These columns lie outside the pink band at 6 to 9, so only corners of the glow are
            // erased.
            k.set(x, 3, {0, 0, 0, 0});
            k.set(x, 28, {0, 0, 0, 0});
        }
        if (f == 1) {
            // The sparks sit in columns 2, 3 and 13, just clear of the wider glow.
            k.set(2, 8, hex("#FFB3D1")), k.set(13, 15, hex("#FFB3D1")), k.set(3, 22, kWhite);
        }
        s.frames.push_back(k);
    }
    return s;
}

SheetArt blasterSheet() {
    SheetArt s{"blaster", 24, 24, 12, true, {}, {}};
    Canvas k(24, 24);
    k.rect(9, 2, 6, 10, hex("#5E6A8A"));
    k.rect(10, 1, 4, 2, hex("#3A4260"));
    k.rect(10, 3, 1, 8, hex("#9AA7C7"));
    // Drawn after the barrel, so the housing covers its lower end; the base then covers the bottom
    // of the housing.
    k.ellipse(12, 16, 8, 5.5f, hex("#5E6A8A"));
    k.ellipse(12, 15, 6, 3.5f, hex("#9AA7C7"));
    k.rect(4, 19, 16, 4, hex("#3A4260"));
    k.set(12, 15, hex("#FF4F8B")), k.set(11, 15, hex("#FF4F8B"));
    k.outline(kInk);
    s.frames.push_back(k);
    return s;
}

SheetArt coinSheet() {
    SheetArt s{"coin", 16, 16, 20, true, {}, {}};
    for (int f = 0; f < 8; ++f) {
        Canvas k(16, 16);
        // The cosine of the turn gives the visible width: rx is 6 at frame 0, about 4.2 at frame 1
        // and almost 0 at frame 2. Frame 4 shows the other side, and frame 7 leads back to frame
        // 0.
        const float turn = std::cos(static_cast<float>(f) * 2 * kPi / 8);
        const float rx = 6.0f * std::fabs(turn);
        if (rx < 1.0f) {
            // Edge on: a thin bar.
            k.rect(7, 2, 2, 12, hex("#D9A520"));
            k.rect(7, 3, 1, 10, hex("#FFD23F"));
        } else {
            k.ellipse(8, 8, rx, 6.5f, hex("#D9A520"));
            // The bright face shifts right while the cosine is positive and left while it is
            // negative, so the thicker rim changes sides between the two halves of the turn.
            k.ellipse(8 - (turn > 0 ? 0.6f : -0.6f), 8, std::max(rx - 1.2f, 0.6f), 5.4f, hex("#FFD23F"));
            if (rx > 3) {
                k.rect(7, 5, 2, 6, hex("#D9A520"));
                // The glint follows the width: column 5 when rx is 6, column 6 when it is about
                // 4.2.
                const int hx = static_cast<int>(std::round(8 - rx * 0.55f));
                k.rect(hx, 4, 1, 3, hex("#FFF3B0"));
            }
        }
        k.outline(hex("#8C5A12"));
        s.frames.push_back(k);
    }
    return s;
}

SheetArt explosionSheet() {
    SheetArt s{"explosion", 32, 32, 10, true, {}, {}};
    const Rgba white = kWhite, pale = hex("#FFF3B0"), yellow = hex("#FFD23F"), orange = hex("#FF9A3C"),
               red = hex("#E8553A"), smoke = hex("#9A9A92"), smokeLight = hex("#C9C9C0"), smokeDark = hex("#6E6E6A");
    for (int f = 0; f < 10; ++f) {
        Canvas k(32, 32);
        if (f == 0) {
            k.disc(16, 16, 6, pale);
            k.disc(16, 16, 4, white);
        } else if (f <= 4) {
            // The fireball swells, its white heart cooling as it grows.
            const float r = 6 + static_cast<float>(f) * 2.2f;
            // Each layer gets a different seed offset, so the lumps of the colours do not line up.
            // The radius grows from 8.2 at frame 1 to 14.8 at frame 4.
            blob(k, 16, 16, r, red, f);
            blob(k, 16, 16, r * 0.82f, orange, f + 3);
            blob(k, 16, 16, r * 0.6f, yellow, f + 5);
            // The heart is white in frames 1 and 2, pale in frame 3 and gone in frame 4.
            if (f <= 3) blob(k, 16, 16, r * 0.38f, f <= 2 ? white : pale, f + 7);
        } else {
            // It breaks into puffs that drift apart and turn to smoke.
            const float t = static_cast<float>(f - 5) / 4.0f;
            // As t runs from 0 to 1 over frames 5 to 9, the puffs move from 5 to 11 pixels out and
            // shrink from radius 7.5 to 4.
            const float spread = 5 + t * 6;
            const float r = 7.5f - t * 3.5f;
            for (int p = 0; p < 5; ++p) {
                const float a = static_cast<float>(p) * 2 * kPi / 5 + 0.4f;
                // Subtracting t * 3 lifts the puffs by up to three pixels, since y grows
                // downwards.
                const float px = 16 + std::cos(a) * spread, py = 16 + std::sin(a) * spread - t * 3;
                const Rgba rim = f == 5 ? red : (f == 6 ? smokeDark : smoke);
                const Rgba fill = f == 5 ? orange : (f <= 7 ? smoke : smokeLight);
                blob(k, px, py, r, rim, p + f);
                // The fill is smaller and moved up and left, which leaves the rim thicker at the
                // lower right, like shading.
                blob(k, px - 0.8f, py - 0.8f, r * 0.7f, fill, p + f + 2);
                if (f == 5) blob(k, px - 1, py - 1, r * 0.35f, yellow, p);
            }
            if (f == 9) thin(k);
        }
        // The thinned last frame is skipped, because an outline would paint the holes of the
        // checkerboard shut.
        if (f < 9) k.outline(f <= 5 ? hex("#8C2F2A") : hex("#4E4E4C"));
        s.frames.push_back(k);
    }
    return s;
}

SheetArt groundSheet() {
    // 18 world units wide at 16 pixels a unit, so it runs past both edges of the screen.
    SheetArt s{"ground", 288, 40, 12, true, {}, {}};
    Canvas k(288, 40);
    k.rect(0, 0, 288, 40, hex("#C9A36B"));
    k.rect(0, 0, 288, 6, hex("#7FBF4D"));
    k.rect(0, 6, 288, 2, hex("#5E9E3A"));
    for (int x = 0; x < 288; ++x) {
        // The unsigned product wraps around, giving a scattered but repeatable value per column.
        // Column 0 gives 0 and so passes all three tests below.
        const unsigned h = static_cast<unsigned>(x) * 2654435761u;
        if (h % 7 == 0) k.set(x, 8, hex("#5E9E3A"));
        if (h % 11 == 0) k.set(x, 0, hex("#A7D977"));
        // Pebbles in the dirt.
        if (h % 23 == 0) {
            // The remainder keeps pebbles in rows 14 to 35, below the grass. One starting in the
            // last column loses its second pixel to clipping.
            const int y = 14 + static_cast<int>((h >> 8) % 22);
            k.rect(x, y, 2, 1, hex("#A9855A"));
        }
    }
    s.frames.push_back(k);
    return s;
}

SheetArt backdropSheet() {
    // A soft sky, smoothed when it is stretched across the screen.
    SheetArt s{"backdrop", 16, 128, 12, false, {}, {}};
    Canvas k(16, 128);
    const Rgba top = hex("#5C9BE0"), bottom = hex("#D8EEF9");
    for (int y = 0; y < 128; ++y) {
        // Dividing by 127 rather than 128 lets the last row reach the bottom colour exactly.
        const float t = static_cast<float>(y) / 127.0f;
        // Eases the blend at both ends: a quarter of the way down only about 16 percent of the
        // bottom colour is mixed in, and halfway exactly half.
        const float u = t * t * (3 - 2 * t);
        auto mix = [&](std::uint8_t a, std::uint8_t b) {
            // The difference is taken as an int, so a channel may also fall. With u between 0 and
            // 1 the result stays between the two bytes.
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * u));
        };
        k.rect(0, y, 16, 1, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255});
    }
    s.frames.push_back(k);
    return s;
}

// Nothing is cached: each call draws all the sheets again.
std::vector<SheetArt> demoSheets() {
    return {heroSheet(),  powerUpSheet(),   gameOverSheet(), laserSheet(),   blasterSheet(),
            coinSheet(),  explosionSheet(), groundSheet(),   backdropSheet()};
}

}  // namespace cr::sprites
