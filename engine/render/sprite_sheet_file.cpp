/*
 * Parses and checks a sprite sheet description and turns it into a flat list of named pixel
 * rectangles. readSpriteSheet first walks the top-level keys, then asks the caller's callback for
 * the picture's size, and only then lets readGrid or readFrames work out the rectangles against
 * that size. Both append to the same layout in frame order. Any problem ends the read through a
 * fail call on the JSON node at fault, so a layout that is returned has passed every check here.
 */
#include "engine/render/sprite_sheet_file.h"

#include <set>

namespace cr {

namespace {

// Despite the name, zero passes when `least` is 0, as for margins, spacing and a rectangle's
// corner.
int positiveInt(const JsonNode& n, int least) {
    const int v = n.asInt();
    if (v < least) n.fail("must be at least " + std::to_string(least));
    return v;
}

void readGrid(const JsonNode& grid, int imageW, int imageH, SpriteSheetLayout& out) {
    grid.expectObject();
    // A cell size of 0 and a count of -1 mean "not given". Neither can come from the file, since
    // positiveInt demands at least 1 for these keys.
    int cellW = 0, cellH = 0, margin = 0, spacing = 0, count = -1;
    for (auto it = grid->begin(); it != grid->end(); ++it) {
        const JsonNode v = grid.child(it.key());
        if (it.key() == "cellWidth") cellW = positiveInt(v, 1);
        else if (it.key() == "cellHeight") cellH = positiveInt(v, 1);
        else if (it.key() == "margin") margin = positiveInt(v, 0);
        else if (it.key() == "spacing") spacing = positiveInt(v, 0);
        else if (it.key() == "count") count = positiveInt(v, 1);
        else v.failKey("unknown key \"" + it.key() + "\" in the grid (cellWidth, cellHeight, count, margin, spacing)");
    }
    if (cellW == 0) grid.fail("the grid needs \"cellWidth\"");
    if (cellH == 0) grid.fail("the grid needs \"cellHeight\"");
    // 64-bit sums: a cell width near the integer limit must not wrap around.
    const long long usableW = static_cast<long long>(imageW) - 2LL * margin + spacing;
    const long long usableH = static_cast<long long>(imageH) - 2LL * margin + spacing;
    // N cells need only N - 1 gaps, so one spacing was added to the usable length before dividing
    // by cell plus spacing. A 64 pixel wide picture with margin 2, spacing 1 and cells 15 wide has
    // 64 - 4 + 1 = 61 usable, and 61 / 16 gives 3 columns, at x = 2, 18 and 34. A margin that eats
    // the whole picture gives 0 instead of a negative count.
    const long long columns = usableW > 0 ? usableW / (static_cast<long long>(cellW) + spacing) : 0;
    const long long rows = usableH > 0 ? usableH / (static_cast<long long>(cellH) + spacing) : 0;
    const long long cells = columns * rows;
    if (cells == 0)
        grid.fail("no whole " + std::to_string(cellW) + "x" + std::to_string(cellH) + " cell fits in the " +
                  std::to_string(imageW) + "x" + std::to_string(imageH) + " picture");
    // Without a count every whole cell is taken, but capped at one above the limit: the value then
    // fits an int and still trips the limit check below.
    if (count < 0) count = static_cast<int>(std::min<long long>(cells, kMostSheetFrames + 1LL));
    // The default count never exceeds the number of cells, so this fails only for a count written
    // in the file, and the "count" node it reports on exists.
    if (count > cells)
        grid.child("count").fail("the picture holds " + std::to_string(cells) + " cells, not " + std::to_string(count));
    if (count > kMostSheetFrames)
        grid.fail("more than " + std::to_string(kMostSheetFrames) + " frames in one sheet");
    for (int i = 0; i < count; ++i) {
        SpriteFrameRect r;
        r.name = std::to_string(i);
        // The remainder picks the column and the quotient the row: with 3 columns, frame 4 sits in
        // column 1, row 1.
        r.x = margin + static_cast<int>(i % columns) * (cellW + spacing);
        r.y = margin + static_cast<int>(i / columns) * (cellH + spacing);
        r.width = cellW;
        r.height = cellH;
        out.frames.push_back(r);
    }
}

void readFrames(const JsonNode& frames, int imageW, int imageH, SpriteSheetLayout& out) {
    frames.expectArray();
    if (frames->empty()) frames.fail("a sheet needs at least one frame");
    // Checked before any frame is read, so an oversized list is refused without building its
    // rectangles.
    if (frames->size() > static_cast<std::size_t>(kMostSheetFrames))
        frames.fail("more than " + std::to_string(kMostSheetFrames) + " frames in one sheet");
    std::set<std::string> names;
    for (std::size_t i = 0; i < frames->size(); ++i) {
        const JsonNode f = frames.at(i);
        f.expectObject();
        SpriteFrameRect r;
        // A frame without a name keeps its index as its name, and that name counts in the
        // duplicate check: when frame 0 is unnamed, a later frame called "0" is refused.
        r.name = std::to_string(i);
        bool hasRect = false;
        for (auto it = f->begin(); it != f->end(); ++it) {
            const JsonNode v = f.child(it.key());
            if (it.key() == "name") {
                r.name = v.asString();
                if (r.name.empty()) v.fail("a frame's name must not be empty");
            } else if (it.key() == "rect") {
                v.expectArray();
                if (v->size() != 4) v.fail("a rect is [x, y, width, height]");
                r.x = positiveInt(v.at(0), 0);
                r.y = positiveInt(v.at(1), 0);
                r.width = positiveInt(v.at(2), 1);
                r.height = positiveInt(v.at(3), 1);
                // Summed in 64 bits so that a huge x plus width cannot wrap to a small number and
                // pass. Touching the edge is allowed: x 24 with width 24 ends at 48 and fits a
                // picture 48 wide.
                if (static_cast<long long>(r.x) + r.width > imageW || static_cast<long long>(r.y) + r.height > imageH)
                    v.fail("the rect reaches outside the " + std::to_string(imageW) + "x" + std::to_string(imageH) +
                           " picture");
                hasRect = true;
            } else {
                v.failKey("unknown key \"" + it.key() + "\" in a frame (name, rect)");
            }
        }
        if (!hasRect) f.fail("a frame needs \"rect\"");
        if (!names.insert(r.name).second) f.child("name").fail("a second frame named \"" + r.name + "\"");
        out.frames.push_back(std::move(r));
    }
}

}  // namespace

SpriteSheetLayout readSpriteSheet(const JsonDoc& doc, const ImageSizeFn& imageSize) {
    const JsonNode root(doc);
    root.expectObject();
    SpriteSheetLayout out;
    // The grid and frames keys are only recognised in this loop and read after it, because they
    // need the picture's size. The order of keys in the file therefore does not matter.
    for (auto it = root->begin(); it != root->end(); ++it) {
        const JsonNode v = root.child(it.key());
        if (it.key() == "image") out.image = v.asString();
        else if (it.key() == "pixelArt") out.pixelArt = v.asBool();
        else if (it.key() == "frameRate") {
            const double r = v.asNumber();
            // Written as a negated range so that a NaN, which fails every comparison, would be
            // refused too.
            if (!(r > 0 && r <= 1000)) v.fail("the frame rate must be above 0 and at most 1000 frames per second");
            out.frameRate = static_cast<float>(r);
        } else if (it.key() != "grid" && it.key() != "frames") {
            v.failKey("unknown key \"" + it.key() + "\" in a sprite sheet (image, pixelArt, frameRate, grid, frames)");
        }
    }
    if (!root.has("image")) root.fail("a sprite sheet needs \"image\"");
    const bool grid = root.has("grid"), list = root.has("frames");
    // Equal flags mean both or neither was given; exactly one must be present.
    if (grid == list) root.fail("a sprite sheet has either \"grid\" or \"frames\"");
    std::string error;
    const auto size = imageSize(out.image, error);
    // The callback's own message is preferred, and the error points at the "image" value. fail
    // throws, so `size` holds a value below.
    if (!size) root.child("image").fail(error.empty() ? "cannot read the picture \"" + out.image + "\"" : error);
    if (grid) readGrid(root.child("grid"), size->first, size->second, out);
    else readFrames(root.child("frames"), size->first, size->second, out);
    return out;
}

}  // namespace cr
