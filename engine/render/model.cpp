/*
 * Turns JSON model text into a checked list of parts, and builds the mesh of a part's shape.
 * loadModelFile reads the bytes and hands them to parseModel, which walks the parts in file order,
 * using the shape table to decide which keys a part may carry and Reader to convert the values.
 * The first problem throws ModelFileError, so a caller gets a whole model or none. buildPartMesh
 * is a separate step that passes the parameters on as they are.
 */
#include "engine/render/model.h"

#include "engine/assets/json_doc.h"
#include "engine/render/primitives.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace cr {

namespace {

using nlohmann::json;

// Ties a shape to its name in files and to the keys that only some shapes accept. A part with a
// key found neither here nor among the common keys is refused.
struct ShapeInfo {
    PartShape shape;
    const char* name;
    std::set<std::string> params;
};

// Built on the first call and kept for the life of the program, so pointers to its rows and names
// stay valid. A new shape needs a row here, a case in buildPartMesh and a mention in parseModel's
// unknown-shape message.
const std::vector<ShapeInfo>& shapeTable() {
    static const std::vector<ShapeInfo> table = {
        {PartShape::None, "none", {}},
        {PartShape::Cube, "cube", {"size"}},
        {PartShape::Sphere, "sphere", {"radius", "segments", "rings", "flat"}},
        {PartShape::Capsule, "capsule", {"radius", "height", "segments", "rings", "flat"}},
        {PartShape::Cylinder, "cylinder", {"radius", "height", "segments", "flat"}},
        {PartShape::Cone, "cone", {"radius", "height", "segments", "flat"}},
        {PartShape::Plane, "plane", {"width", "depth"}},
        {PartShape::Quad, "quad", {"width", "height"}},
        {PartShape::Lathe, "lathe", {"points", "segments", "flat"}},
        {PartShape::Extrusion, "extrusion", {"points", "depth"}},
    };
    return table;
}

// Keys accepted on a part of any shape, even "none", which lets a pivot carry a pose.
const std::set<std::string>& commonPartKeys() {
    static const std::set<std::string> keys = {"name", "parent", "shape", "position", "rotation", "scale",
                                               "meshScale", "colour", "lit", "castsShadow", "transparent",
                                               "comment"};
    return keys;
}

// Converts JSON values to C++ types and throws with the file position when one does not fit. Each
// method takes the value together with its JSON pointer, because the value alone does not tell
// where it stood in the text. It keeps a reference to the document, which must outlive it.
class Reader {
public:
    explicit Reader(const JsonDoc& doc) : doc_(doc) {}

    // Being noreturn, it lets callers go on after a failed check without an else branch, and lets
    // colour end on a call to it with no return value.
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        FilePos p = doc_.valuePos(pointer);
        throw ModelFileError(doc_.path() + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " +
                             message);
    }

    float number(const json& v, const std::string& ptr, const std::string& what) const {
        if (!v.is_number()) fail(ptr, what + " must be a number");
        double d = v.get<double>();
        // Written as a negated comparison so that NaN fails too. A number such as 1e39 fits a
        // double but not a float, whose limit is about 3.4e38, and is refused before the cast.
        if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
            fail(ptr, what + " is out of range");
        return static_cast<float>(d);
    }

    float positive(const json& v, const std::string& ptr, const std::string& what) const {
        float f = number(v, ptr, what);
        // Tested after narrowing to float, so a tiny value such as 1e-60 that becomes 0 is refused
        // as well.
        if (f <= 0) fail(ptr, what + " must be greater than 0");
        return f;
    }

    int integer(const json& v, const std::string& ptr, const std::string& what, int lo, int hi) const {
        // 8.0 is refused here although it is whole, since JSON text with a decimal point parses as
        // a floating-point number.
        if (!v.is_number_integer()) fail(ptr, what + " must be a whole number");
        // Held as long long until the range is checked, so 5000000000 is reported as out of range
        // and not cut down to some other int.
        auto i = v.get<long long>();
        if (i < lo || i > hi)
            fail(ptr, what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(i);
    }

    bool boolean(const json& v, const std::string& ptr, const std::string& what) const {
        if (!v.is_boolean()) fail(ptr, what + " must be true or false");
        return v.get<bool>();
    }

    glm::vec3 vec3(const json& v, const std::string& ptr, const std::string& what) const {
        if (!v.is_array() || v.size() != 3) fail(ptr, what + " must be an array of 3 numbers");
        // Each element gets its own pointer, so an error names the position of the bad number and
        // not of the whole array.
        return {number(v[0], ptr + "/0", what), number(v[1], ptr + "/1", what), number(v[2], ptr + "/2", what)};
    }

    std::vector<glm::vec2> points(const json& v, const std::string& ptr, std::size_t minCount) const {
        if (!v.is_array() || v.size() < minCount)
            fail(ptr, "points must be an array of at least " + std::to_string(minCount) + " [a, b] pairs");
        std::vector<glm::vec2> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string p = ptr + "/" + std::to_string(i);
            if (!v[i].is_array() || v[i].size() != 2) fail(p, "each point must be [a, b]");
            out.push_back({number(v[i][0], p + "/0", "a point"), number(v[i][1], p + "/1", "a point")});
        }
        return out;
    }

    glm::vec4 colour(const json& v, const std::string& ptr) const {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // The digits are checked before std::stoi sees them, as it would accept a sign or stop
            // early at a bad character. The cast is needed because std::isxdigit is undefined for
            // negative char values.
            bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
            if (!hex) fail(ptr, "colour \"" + s + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
            // Reads two hex digits starting at an offset past the '#'. In "#FF8000", byte(3) takes
            // "80", which is 128, and gives 128 / 255, about 0.50.
            auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Starts at 1 so that three channels leave the alpha opaque.
            glm::vec4 c(1);
            for (std::size_t i = 0; i < v.size(); ++i) {
                c[static_cast<int>(i)] = number(v[i], ptr + "/" + std::to_string(i), "a colour channel");
                if (c[static_cast<int>(i)] < 0 || c[static_cast<int>(i)] > 1)
                    fail(ptr + "/" + std::to_string(i), "colour channels run from 0 to 1");
            }
            return c;
        }
        fail(ptr, "colour must be \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers from 0 to 1");
    }

private:
    const JsonDoc& doc_;
};

}  // namespace

const char* partShapeName(PartShape shape) {
    for (const ShapeInfo& s : shapeTable())
        if (s.shape == shape) return s.name;
    return "?";
}

// A linear search on the exact path. parseModel also calls it on the half-built list, where it
// finds only the parts listed so far.
int ModelDesc::findPart(std::string_view path) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].path == path) return static_cast<int>(i);
    return -1;
}

ModelDesc parseModel(std::string_view text, const std::string& source) {
    JsonDoc doc;
    try {
        doc = JsonDoc::parse(std::string(text), source);
    } catch (const FileError& e) {
        // Rethrown as the model error type, so callers such as ModelAsset::load need to catch only
        // one type for both bad JSON and a bad model.
        throw ModelFileError(e.what());
    }
    const json& root = doc.root();
    Reader r(doc);
    if (!root.is_object()) r.fail("", "a model file holds one JSON object");
    // Unknown keys are errors, so a misspelt field is reported and not silently ignored.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "name" && it.key() != "parts" && it.key() != "comment")
            r.fail("/" + it.key(), "unknown field \"" + it.key() + "\" (a model has \"name\" and \"parts\")");

    ModelDesc model;
    if (root.contains("name")) {
        if (!root["name"].is_string()) r.fail("/name", "name must be a string");
        model.name = root["name"].get<std::string>();
    }
    if (!root.contains("parts")) r.fail("", "a model needs \"parts\"");
    const json& parts = root["parts"];
    if (!parts.is_array() || parts.empty()) r.fail("/parts", "parts must be a non-empty array");

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const json& p = parts[i];
        const std::string ptr = "/parts/" + std::to_string(i);
        if (!p.is_object()) r.fail(ptr, "each part is an object");
        ModelPart part;

        if (!p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
            r.fail(ptr, "a part needs a non-empty \"name\"");
        part.name = p["name"].get<std::string>();
        // '/' separates the names in a path; a part named "a/b" could not be told from part "b"
        // under "a".
        if (part.name.find('/') != std::string::npos) r.fail(ptr + "/name", "a part name cannot contain '/'");

        if (!p.contains("shape") || !p["shape"].is_string()) r.fail(ptr, "part \"" + part.name + "\" needs a \"shape\"");
        const std::string shapeName = p["shape"].get<std::string>();
        const ShapeInfo* info = nullptr;
        for (const ShapeInfo& s : shapeTable())
            if (shapeName == s.name) info = &s;
        if (!info) {
            r.fail(ptr + "/shape", "unknown shape \"" + shapeName +
                                       "\" (none, cube, sphere, capsule, cylinder, cone, plane, quad, lathe, extrusion)");
        }
        part.shape = info->shape;
        for (auto it = p.begin(); it != p.end(); ++it) {
            // Past this loop, a shape key that is present is known to belong to this shape, so the
            // reads below need not check the shape again: "radius" on a cube has already failed.
            if (commonPartKeys().count(it.key()) || info->params.count(it.key())) continue;
            r.fail(ptr + "/" + it.key(), "unknown field \"" + it.key() + "\" for a " + shapeName + " part");
        }

        if (p.contains("parent")) {
            const std::string pp = ptr + "/parent";
            if (!p["parent"].is_string()) r.fail(pp, "parent must be a part name or path");
            const std::string parent = p["parent"].get<std::string>();
            // A full path is tried first and wins over bare names. With parts "ear" and
            // "head/ear", the parent "ear" means the root one.
            int found = model.findPart(parent);
            if (found < 0) {
                int matches = 0;
                // Falls back to the bare name, which must be unique among the earlier parts. The
                // loop keeps the last match, but more than one match throws, so that index is used
                // only when it is the sole one.
                for (std::size_t k = 0; k < model.parts.size(); ++k)
                    if (model.parts[k].name == parent) { found = static_cast<int>(k); ++matches; }
                if (matches > 1) r.fail(pp, "parent \"" + parent + "\" names more than one part; give its path");
            }
            if (found < 0) r.fail(pp, "parent \"" + parent + "\" is not a part listed before this one");
            // The parent is already in the list, so its index is lower than this part's; a part
            // cannot be its own ancestor.
            part.parent = found;
            part.path = model.parts[static_cast<std::size_t>(found)].path + "/" + part.name;
        } else {
            part.path = part.name;
        }
        // Only the full path must be unique: "left/hand" and "right/hand" can both exist, though a
        // bare "hand" is then ambiguous as a parent.
        if (model.findPart(part.path) >= 0) r.fail(ptr + "/name", "two parts have the path \"" + part.path + "\"");

        if (p.contains("position")) part.pose.position = r.vec3(p["position"], ptr + "/position", "position");
        if (p.contains("rotation")) part.rotationDegrees = r.vec3(p["rotation"], ptr + "/rotation", "rotation");
        part.pose.rotation = eulerDegreesToQuat(part.rotationDegrees);
        if (p.contains("scale")) part.pose.scale = r.vec3(p["scale"], ptr + "/scale", "scale");
        if (p.contains("meshScale")) part.meshScale = r.vec3(p["meshScale"], ptr + "/meshScale", "meshScale");
        if (p.contains("colour")) part.colour = r.colour(p["colour"], ptr + "/colour");
        if (p.contains("lit")) part.lit = r.boolean(p["lit"], ptr + "/lit", "lit");
        if (p.contains("castsShadow")) part.castsShadow = r.boolean(p["castsShadow"], ptr + "/castsShadow", "castsShadow");
        // The alpha sets the default and an explicit key overrides it, so this order matters.
        // "#FFFFFF80" makes a part transparent unless the file also says "transparent": false.
        part.transparent = part.colour.w < 1.0f;
        if (p.contains("transparent")) part.transparent = r.boolean(p["transparent"], ptr + "/transparent", "transparent");

        PartShapeParams& s = part.params;
        // Defaults per shape, so a bare `"shape": "capsule"` is the usual 1 x 2 capsule.
        if (part.shape == PartShape::Capsule) s.height = 2.0f;
        if (part.shape == PartShape::Cylinder) s.height = 2.0f;
        if (part.shape == PartShape::Sphere) s.rings = 6;
        if (part.shape == PartShape::Capsule) s.rings = 3;
        // Values from the file are read after the shape's defaults are in place, so they replace
        // them.
        if (p.contains("size")) {
            s.size = r.vec3(p["size"], ptr + "/size", "size");
            if (s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0) r.fail(ptr + "/size", "size must be greater than 0");
        }
        if (p.contains("radius")) s.radius = r.positive(p["radius"], ptr + "/radius", "radius");
        if (p.contains("height")) s.height = r.positive(p["height"], ptr + "/height", "height");
        if (p.contains("width")) s.width = r.positive(p["width"], ptr + "/width", "width");
        if (p.contains("depth")) s.depth = r.positive(p["depth"], ptr + "/depth", "depth");
        if (p.contains("segments")) s.segments = r.integer(p["segments"], ptr + "/segments", "segments", 3, 64);
        // The lower limit depends on the shape: a capsule may have a single ring, a sphere needs
        // at least 2.
        if (p.contains("rings"))
            s.rings = r.integer(p["rings"], ptr + "/rings", "rings", part.shape == PartShape::Capsule ? 1 : 2, 64);
        if (p.contains("flat")) s.flat = r.boolean(p["flat"], ptr + "/flat", "flat");
        // Checked once both values are final, so a default can fail too: radius 1.2 with the
        // default height 2 is refused, since 2 is less than 2.4. Exactly twice the radius is
        // allowed.
        if (part.shape == PartShape::Capsule && s.height < 2 * s.radius)
            r.fail(ptr + "/height", "a capsule's height must be at least twice its radius");
        // These two shapes have no default outline. A lathe profile needs 2 points and an
        // extrusion outline 3; a lathe radius of 0 is allowed and lies on the axis.
        if (part.shape == PartShape::Lathe || part.shape == PartShape::Extrusion) {
            if (!p.contains("points")) r.fail(ptr, "a " + shapeName + " part needs \"points\"");
            s.points = r.points(p["points"], ptr + "/points", part.shape == PartShape::Lathe ? 2 : 3);
            if (part.shape == PartShape::Lathe)
                for (std::size_t k = 0; k < s.points.size(); ++k)
                    if (s.points[k].x < 0)
                        r.fail(ptr + "/points/" + std::to_string(k), "a lathe point's radius cannot be negative");
        }
        // Added only after every check has passed, so later parts can refer to it by index; the
        // local part is moved from and must not be used after this.
        model.parts.push_back(std::move(part));
    }
    return model;
}

ModelDesc loadModelFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // There is no text to point into, so position 1:1 keeps the usual message format.
    if (!in) throw ModelFileError(path + ":1:1: cannot read the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseModel(ss.str(), path);
}

// Checks nothing itself; the limits on sizes and counts are those parseModel enforces. The part's
// pose and meshScale are not applied to the result.
MeshData buildPartMesh(PartShape shape, const PartShapeParams& s) {
    switch (shape) {
    case PartShape::None: return {};
    case PartShape::Cube: return makeCube(s.size);
    case PartShape::Sphere: return makeSphere(s.radius, s.segments, s.rings, s.flat);
    case PartShape::Capsule: return makeCapsule(s.radius, s.height, s.segments, s.rings, s.flat);
    case PartShape::Cylinder: return makeCylinder(s.radius, s.height, s.segments, s.flat);
    case PartShape::Cone: return makeCone(s.radius, s.height, s.segments, s.flat);
    case PartShape::Plane: return makePlane(s.width, s.depth, 1);
    case PartShape::Quad: return makeQuad(s.width, s.height);
    case PartShape::Lathe: return makeLathe(s.points, s.segments, s.flat);
    case PartShape::Extrusion: return makeExtrusion(s.points, s.depth);
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new shape is not handled.
    return {};
}

}  // namespace cr
