/*
 * Keeps a model's parts in a vector in the order they were added, with a map from full path to
 * vector index beside it, and writes them out as JSON in that same order. The path that add or
 * pivot returns is what a caller passes as the parent of the next part down, so a model is built
 * from the root outwards.
 */
#include "tools/critters/part_list.h"

#include "tools/critters/geometry.h"

#include <stdexcept>

namespace cr::critters {

namespace {

using nlohmann::ordered_json;

ordered_json vec(const glm::vec3& v) { return ordered_json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

const char* shapeName(Shape s) {
    switch (s) {
    case Shape::None:
        return "none";
    case Shape::Sphere:
        return "sphere";
    case Shape::Capsule:
        return "capsule";
    case Shape::Cylinder:
        return "cylinder";
    case Shape::Cone:
        return "cone";
    case Shape::Cube:
        return "cube";
    case Shape::Lathe:
        return "lathe";
    }
    return "none";
}

}  // namespace

// Rejects an empty name or one with a slash, since the slash separates the steps of a path: "tail"
// under "body" is filed as "body/tail". The checks come before either container changes, so a
// rejected part leaves the list as it was.
std::string PartList::add(PartDef part) {
    if (part.name.empty() || part.name.find('/') != std::string::npos)
        throw std::logic_error("bad part name '" + part.name + "'");
    if (!part.parent.empty() && !find(part.parent))
        throw std::logic_error("part '" + part.name + "' under missing parent '" + part.parent + "'");
    const std::string path = part.path();
    if (find(path)) throw std::logic_error("two parts at '" + path + "'");
    // The size before the push is the index the part is about to get, 0 for the first.
    byPath_.emplace(path, parts_.size());
    parts_.push_back(std::move(part));
    return path;
}

std::string PartList::pivot(const std::string& parent, const std::string& name, const glm::vec3& position,
                            const glm::vec3& rotation) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.position = position;
    p.rotation = rotation;
    return add(std::move(p));
}

// The pointer goes into the vector, so it holds only until the next add, which may move the parts.
const PartDef* PartList::find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : &parts_[it->second];
}

ordered_json modelJson(const std::string& name, const std::string& comment, const PartList& parts) {
    ordered_json out;
    out["name"] = name;
    out["comment"] = comment;
    ordered_json list = ordered_json::array();
    for (const PartDef& p : parts.parts()) {
        ordered_json j;
        j["name"] = p.name;
        if (!p.parent.empty()) j["parent"] = p.parent;
        j["shape"] = shapeName(p.shape);
        switch (p.shape) {
        case Shape::None:
            break;
        // A cube has no parameters of its own; its proportions come from the scales below.
        case Shape::Cube:
            break;
        case Shape::Sphere:
            j["segments"] = p.segments;
            j["rings"] = p.rings;
            break;
        case Shape::Capsule:
            j["radius"] = tidy(p.radius);
            j["height"] = tidy(p.height);
            j["segments"] = p.segments;
            j["rings"] = p.rings;
            break;
        case Shape::Cylinder:
        case Shape::Cone:
            j["radius"] = tidy(p.radius);
            j["height"] = tidy(p.height);
            j["segments"] = p.segments;
            break;
        case Shape::Lathe: {
            ordered_json points = ordered_json::array();
            for (const glm::vec2& q : p.points) points.push_back(ordered_json::array({tidy(q.x), tidy(q.y)}));
            j["points"] = std::move(points);
            j["segments"] = p.segments;
            break;
        }
        }
        // These keys are written only where they differ from the PartDef defaults, so changing a
        // default there changes what a missing key means. The tests use the numbers before
        // rounding.
        if (p.position != glm::vec3(0)) j["position"] = vec(p.position);
        if (p.rotation != glm::vec3(0)) j["rotation"] = vec(p.rotation);
        if (p.scale != glm::vec3(1)) j["scale"] = vec(p.scale);
        if (p.meshScale != glm::vec3(1)) j["meshScale"] = vec(p.meshScale);
        if (p.shape != Shape::None) j["colour"] = p.colour;
        if (!p.castsShadow) j["castsShadow"] = false;
        list.push_back(std::move(j));
    }
    out["parts"] = std::move(list);
    return out;
}

}  // namespace cr::critters
