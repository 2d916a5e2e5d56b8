#pragma once
// The parts of a model as the generator assembles them, in file order (parents first), and their
// model file text (docs/model-files.md).
#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace cr::critters {

enum class Shape { None, Sphere, Capsule, Cylinder, Cone, Cube, Lathe };

struct PartDef {
    std::string name;
    /// Path of the parent part; empty for the root.
    std::string parent;
    Shape shape = Shape::None;
    /// Shape parameters (world units); each shape writes only its own. Spheres are one unit across
    /// and take their size from meshScale.
    float radius = 0.5f;
    float height = 1.0f;
    int segments = 8;
    int rings = 4;
    /// Lathe profile: (radius, y) from top to bottom.
    std::vector<glm::vec2> points;
    /// Rest pose relative to the parent: world units and Euler degrees (applied Z, X, Y).
    glm::vec3 position{0};
    glm::vec3 rotation{0};
    /// Stretches this part's own shape only.
    glm::vec3 meshScale{1};
    /// Scales the part and its children; on pivots a clip can grow or shrink (a frog's tongue).
    glm::vec3 scale{1};
    /// "#RRGGBB"; unused by pivots.
    std::string colour;
    bool castsShadow = true;

    std::string path() const { return parent.empty() ? name : parent + "/" + name; }
};

class PartList {
public:
    /// Appends a part; its parent must already be in the list (else std::logic_error: a generator
    /// fault, not a content one). Returns its path.
    std::string add(PartDef part);
    /// A pivot (shape none) at `position` under `parent`.
    std::string pivot(const std::string& parent, const std::string& name, const glm::vec3& position,
                      const glm::vec3& rotation = glm::vec3(0));

    const std::vector<PartDef>& parts() const { return parts_; }
    /// The part at `path`, or null.
    const PartDef* find(const std::string& path) const;

private:
    std::vector<PartDef> parts_;
    std::unordered_map<std::string, std::size_t> byPath_;
};

/// The model file as JSON: {"name", "comment", "parts"}; numbers rounded by `tidy`.
nlohmann::ordered_json modelJson(const std::string& name, const std::string& comment, const PartList& parts);

}  // namespace cr::critters
