/*
 * Builds part meshes on demand and shares one GPU mesh among requests with equal shape parameters,
 * found through a text key. A separate function derives the coarser parameters for a far version,
 * which can be passed to the same cache like any others.
 */
#include "engine/render/mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cr {

std::optional<PartShapeParams> farShapeParams(PartShape shape, const PartShapeParams& params) {
    constexpr int kMinSegments = 5, kMinRings = 3;
    // Keeps 60 percent, rounded up, but no less than the floor: 12 segments become 8, while 6
    // would become 4 and is held at 5.
    auto fewer = [](int n, int least) { return std::max(least, static_cast<int>(std::ceil(n * 0.6f))); };
    PartShapeParams far = params;
    switch (shape) {
    case PartShape::Sphere:
    case PartShape::Capsule:
        far.segments = fewer(params.segments, kMinSegments);
        far.rings = fewer(params.rings, kMinRings);
        break;
    case PartShape::Cylinder:
    case PartShape::Cone:
    case PartShape::Lathe:
        far.segments = fewer(params.segments, kMinSegments);
        break;
    default:
        return std::nullopt;
    }
    // The floor can lift a count above the original, as 4 segments to 5; if neither count drops, a
    // far mesh would save nothing.
    if (far.segments >= params.segments && far.rings >= params.rings) return std::nullopt;
    // One count may drop while the other was lifted: 12 segments and 2 rings give 8 and 3, and the
    // rings go back to 2.
    far.segments = std::min(far.segments, params.segments);
    far.rings = std::min(far.rings, params.rings);
    return far;
}

std::string MeshCache::key(PartShape shape, const PartShapeParams& s) {
    std::ostringstream k;
    // Nine significant digits tell any two different floats apart, so close sizes do not share a
    // key.
    k.precision(9);
    k << partShapeName(shape);
    // Each case must list every parameter that affects its shape's mesh, or different parts would
    // get the same one.
    switch (shape) {
    case PartShape::None: break;
    case PartShape::Cube: k << ' ' << s.size.x << ' ' << s.size.y << ' ' << s.size.z; break;
    case PartShape::Sphere: k << ' ' << s.radius << ' ' << s.segments << ' ' << s.rings << ' ' << s.flat; break;
    case PartShape::Capsule:
        k << ' ' << s.radius << ' ' << s.height << ' ' << s.segments << ' ' << s.rings << ' ' << s.flat;
        break;
    case PartShape::Cylinder:
    case PartShape::Cone: k << ' ' << s.radius << ' ' << s.height << ' ' << s.segments << ' ' << s.flat; break;
    case PartShape::Plane: k << ' ' << s.width << ' ' << s.depth; break;
    case PartShape::Quad: k << ' ' << s.width << ' ' << s.height; break;
    case PartShape::Lathe:
    case PartShape::Extrusion:
        k << ' ' << s.segments << ' ' << s.depth << ' ' << s.flat;
        for (const glm::vec2& p : s.points) k << ' ' << p.x << ',' << p.y;
        break;
    }
    return k.str();
}

const Mesh* MeshCache::get(PartShape shape, const PartShapeParams& params) {
    if (shape == PartShape::None) return nullptr;
    std::string k = key(shape, params);
    auto it = meshes_.find(k);
    if (it != meshes_.end()) return it->second.get();
    auto mesh = std::make_unique<Mesh>(buildPartMesh(shape, params));
    // Taken before the pointer is moved into the map. The mesh stays where it was allocated, so
    // the address holds as entries are added.
    const Mesh* out = mesh.get();
    meshes_.emplace(std::move(k), std::move(mesh));
    return out;
}

}  // namespace cr
