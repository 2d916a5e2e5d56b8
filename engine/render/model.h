#pragma once
// Compound models: named parts, each a primitive shape with a local pose, a colour and a parent
// part, read from a JSON model file (docs/model-files.md). Parts are addressed by path
// ("body/head/ear_left") so animation clips can move them.
#include "engine/render/part_pose.h"
#include "engine/render/mesh_data.h"

#include <glm/glm.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

/// A model file that cannot be used; the message is "file:line:column: what is wrong".
class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PartShape { None, Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Lathe, Extrusion };

/// Name used in files ("cube", "sphere", ...).
const char* partShapeName(PartShape shape);

/// Shape parameters (world units before the part's scale). Each shape reads only its own:
/// cube `size`; sphere `radius`, `segments`, `rings`; capsule `radius`, `height`, `segments`,
/// `rings`; cylinder and cone `radius`, `height`, `segments`; plane `width`, `depth`; quad `width`,
/// `height`; lathe `points` as (radius, y) and `segments`; extrusion `points` as (x, y) and `depth`.
struct PartShapeParams {
    glm::vec3 size{1};
    float radius = 0.5f;
    float height = 1.0f;
    float width = 1.0f;
    float depth = 1.0f;
    int segments = 10;
    int rings = 6;
    bool flat = true;
    std::vector<glm::vec2> points;
};

struct ModelPart {
    std::string name;
    /// Names from the root part down, joined by '/'.
    std::string path;
    /// Index of the parent part (always earlier in the list), or -1 for a root part.
    int parent = -1;
    PartShape shape = PartShape::None;
    PartShapeParams params;
    /// Rest pose relative to the parent; children inherit all of it, scale included.
    PartPose pose;
    /// The rest rotation as written (degrees, applied Z, then X, then Y).
    glm::vec3 rotationDegrees{0};
    /// Scales this part's own shape only, not its children.
    glm::vec3 meshScale{1};
    /// RGBA 0..1.
    glm::vec4 colour{1};
    bool lit = true;
    bool castsShadow = true;
    /// Alpha-blended (set by the file, or implied by a colour alpha below 1).
    bool transparent = false;
};

struct ModelDesc {
    std::string name;
    /// Parents before children.
    std::vector<ModelPart> parts;

    /// Index of the part at `path`, or -1.
    int findPart(std::string_view path) const;
};

/// Reads a model from JSON text; `source` names it in error messages. Throws ModelFileError.
ModelDesc parseModel(std::string_view json, const std::string& source);
/// Reads a model file. Throws ModelFileError (also when the file cannot be read).
ModelDesc loadModelFile(const std::string& path);

/// The part's shape as a mesh (empty for PartShape::None).
MeshData buildPartMesh(const PartShape shape, const PartShapeParams& params);

}  // namespace cr
