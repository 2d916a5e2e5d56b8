/*
 * Builds scene JSON piece by piece and turns the finished scene into text. The builders round
 * numbers as they store them, so the writer can dump values unchanged. Two mutually recursive
 * functions write the object tree, passing down a depth that sets the indent at two spaces a
 * level.
 */
#include "tools/course/scene_json.h"

#include <cmath>

namespace cr::course {

// Works in double so that a float such as 0.3f, which widens to 0.3000000119, is written as 0.3.
double rounded(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    double r = std::round(v * f) / f;
    return r == 0 ? 0.0 : r;  // no "-0" in the files
}

Json vec(Vec3 v, int decimals) { return Json::array({rounded(v.x, decimals), rounded(v.y, decimals), rounded(v.z, decimals)}); }
Json vec(Vec2 v, int decimals) { return Json::array({rounded(v.x, decimals), rounded(v.y, decimals)}); }

// The defaults are compared before rounding, so a position of 0.0001 is still written, as zeros.
Json object(const std::string& name, Vec3 position, Vec3 rotation, Vec3 scale) {
    Json o = {{"name", name}};
    if (position != Vec3(0)) o["position"] = vec(position);
    if (rotation != Vec3(0)) o["rotation"] = vec(rotation, 2);
    if (scale != Vec3(1)) o["scale"] = vec(scale);
    return o;
}

// Unlike `object`, this writes the position even when it is the origin.
Json instance(const std::string& tmpl, const std::string& name, Vec3 position, Vec3 rotation, Vec3 scale) {
    Json o = {{"template", tmpl}, {"name", name}};
    o["position"] = vec(position);
    if (rotation != Vec3(0)) o["rotation"] = vec(rotation, 2);
    if (scale != Vec3(1)) o["scale"] = vec(scale);
    return o;
}

// Index 6 at width 2 gives "07"; index 99 gives "100", since a longer number is never cut. The
// size test also keeps the subtraction from wrapping.
std::string numbered(const std::string& base, std::size_t index, int width) {
    std::string n = std::to_string(index + 1);
    if (static_cast<int>(n.size()) < width) n.insert(0, static_cast<std::size_t>(width) - n.size(), '0');
    return base + n;
}

Json component(const std::string& type) { return Json{{"type", type}}; }

// The first call makes the list: indexing a missing key yields null, which `push_back` turns into
// an array.
void addComponent(Json& object, Json c) { object["components"].push_back(std::move(c)); }
void addChild(Json& object, Json child) { object["children"].push_back(std::move(child)); }

namespace {

void writeObject(const Json& o, int depth, std::string& out);

void writeObjectList(const Json& list, int depth, std::string& out) {
    out += "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        writeObject(list[i], depth + 1, out);
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "]";
}

void writeObject(const Json& o, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (!o.is_object() || !o.contains("children")) {
        out += o.dump();
        return;
    }
    // Everything but the children on the first line; the children below it.
    Json head = o;
    // Works on a copy, so the caller's scene keeps its children.
    head.erase("children");
    std::string text = head.dump();
    text.pop_back();  // the closing brace
    // With its brace gone, {"name":"A"} runs on as {"name":"A", "children": [; an object holding
    // only children gets no comma.
    out += text + (head.size() ? ", " : "") + "\"children\": ";
    writeObjectList(o["children"], depth, out);
    out += "}";
}

}  // namespace

std::string sceneText(const Json& scene) {
    std::string out = "{\n";
    std::size_t i = 0;
    for (auto it = scene.begin(); it != scene.end(); ++it, ++i) {
        out += "  " + Json(it.key()).dump() + ": ";
        // Depth 1 matches this key's own indent, so the objects land four spaces in and the
        // closing bracket two.
        if (it.key() == "objects") writeObjectList(it.value(), 1, out);
        else out += it.value().dump();
        out += i + 1 < scene.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

}  // namespace cr::course
