#include "tools/critters/part_shapes.h"

#include "tools/critters/geometry.h"

#include <algorithm>

namespace cr::critters {

PartDef ellipsoid(const std::string& name, const std::string& parent, const glm::vec3& centre, const glm::vec3& size,
                  const std::string& colour, Facets facets, const glm::vec3& rotation) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Sphere;
    p.segments = facets.segments;
    p.rings = facets.rings;
    p.position = centre;
    p.rotation = rotation;
    p.meshScale = size;  // the sphere mesh is one unit across
    p.colour = colour;
    return p;
}

PartDef capsuleBetween(const std::string& name, const std::string& parent, const glm::vec3& from, const glm::vec3& to,
                       float radius, const std::string& colour, int segments) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Capsule;
    p.radius = radius;
    p.height = glm::length(to - from) + 2.0f * radius;
    p.segments = segments;
    p.rings = 2;
    p.position = (from + to) * 0.5f;
    if (glm::length(to - from) > 1e-5f) p.rotation = eulerForDirection(to - from);
    p.colour = colour;
    return p;
}

PartDef capsuleAlongZ(const std::string& name, const std::string& parent, const glm::vec3& centre,
                      const glm::vec3& size, const std::string& colour, int segments) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Capsule;
    p.radius = 0.5f;
    // Caps about as long as the body is thick, so the ends stay round whatever the proportions.
    p.height = std::max(1.0f, size.z / ((size.x + size.y) * 0.5f));
    p.segments = segments;
    p.rings = 3;
    p.position = centre;
    p.rotation = {90, 0, 0};
    // Turned by 90 degrees of pitch, the capsule's Y runs along +Z and its Z along -Y.
    p.meshScale = {size.x, size.z / p.height, size.y};
    p.colour = colour;
    return p;
}

PartDef muzzle(const std::string& name, const std::string& parent, const glm::vec3& centre, const glm::vec3& size,
               float bluntness, float pitch, const std::string& colour) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Lathe;
    p.segments = 10;
    // Profile along +Y (the tip on top), one unit long and one across at the back.
    const float tip = 0.5f * bluntness;
    p.points = {{0, 0.5f},      {tip * 0.75f, 0.49f}, {tip, 0.44f}, {(tip + 0.5f) * 0.5f, 0.05f},
                {0.5f, -0.38f}, {0.42f, -0.5f},       {0, -0.5f}};
    p.position = centre;
    p.rotation = {90 + pitch, 0, 0};
    // Turned by 90 degrees of pitch, the profile's Y runs along +Z and its Z along -Y.
    p.meshScale = {size.x, size.z, size.y};
    p.colour = colour;
    return p;
}

PartDef capsuleAlongY(const std::string& name, const std::string& parent, const glm::vec3& centre,
                      const glm::vec3& size, const std::string& colour, int segments) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Capsule;
    p.radius = 0.5f;
    p.height = std::max(1.0f, size.y / ((size.x + size.z) * 0.5f));
    p.segments = segments;
    p.rings = 3;
    p.position = centre;
    p.meshScale = {size.x, size.y / p.height, size.z};
    p.colour = colour;
    return p;
}

PartDef cylinderBetween(const std::string& name, const std::string& parent, const glm::vec3& from, const glm::vec3& to,
                        float radius, const std::string& colour, int segments) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Cylinder;
    p.radius = radius;
    p.height = std::max(0.001f, glm::length(to - from));
    p.segments = segments;
    p.position = (from + to) * 0.5f;
    if (glm::length(to - from) > 1e-5f) p.rotation = eulerForDirection(to - from);
    p.colour = colour;
    return p;
}

PartDef coneTo(const std::string& name, const std::string& parent, const glm::vec3& base, const glm::vec3& apex,
               const glm::vec2& size, const std::string& colour, int segments) {
    PartDef p;
    p.name = name;
    p.parent = parent;
    p.shape = Shape::Cone;
    p.radius = 0.5f;
    p.height = 1.0f;
    p.segments = segments;
    p.position = (base + apex) * 0.5f;
    if (glm::length(apex - base) > 1e-5f) p.rotation = eulerForDirection(apex - base);
    // The cone mesh is one unit across and one unit tall before the stretch.
    p.meshScale = {size.x, glm::length(apex - base), size.y};
    p.colour = colour;
    return p;
}

}  // namespace cr::critters
