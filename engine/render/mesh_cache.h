#pragma once
// One GPU mesh per distinct shape, shared by every model part that uses it, so many parts and
// many models batch into the same instanced draws.
#include "engine/render/mesh.h"
#include "engine/render/model.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cr {

/// The far version of a round shape (sphere, capsule, cylinder, cone, lathe): about 60 % of its
/// segments and rings, never under 5 around and 3 down, so a crown stays a round crown and does
/// not turn into a diamond. Nothing for a shape that has no fewer facets to give.
std::optional<PartShapeParams> farShapeParams(PartShape shape, const PartShapeParams& params);

class MeshCache {
public:
    /// The mesh of a shape (made and uploaded on first request; needs a current GL context).
    /// Null for PartShape::None.
    const Mesh* get(PartShape shape, const PartShapeParams& params);
    std::size_t size() const { return meshes_.size(); }

    /// Text that is equal for two shapes exactly when they make the same mesh.
    static std::string key(PartShape shape, const PartShapeParams& params);

private:
    std::map<std::string, std::unique_ptr<Mesh>> meshes_;
};

}  // namespace cr
