#include "engine/render/mesh_cache.h"

#include <sstream>

namespace cr {

std::string MeshCache::key(PartShape shape, const PartShapeParams& s) {
    std::ostringstream k;
    k.precision(9);
    k << partShapeName(shape);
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
    const Mesh* out = mesh.get();
    meshes_.emplace(std::move(k), std::move(mesh));
    return out;
}

}  // namespace cr
