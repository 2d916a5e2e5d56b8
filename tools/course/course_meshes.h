#pragma once
// The meshes of the course, from its model: the ground the animals walk on (and its two grass
// tones for drawing), the dirt, the walkable floor for the navmesh, water, mud and the distant
// hills.
#include "engine/assets/triangle_mesh.h"
#include "tools/course/course_model.h"

namespace cr::course {

struct CourseMeshes {
    TriangleMesh ground;      ///< the whole ground grid, walked on (the collider)
    /// The ground as it is drawn, in square tiles (so a camera passes over the tiles it cannot see,
    /// and far tiles skip the shadow lookups): the light grass, and the patches of darker grass
    /// cut out of it, without the triangles the dirt covers whole. No pixel of ground is drawn
    /// twice. Empty tiles are left out.
    std::vector<TriangleMesh> groundTiles;
    std::vector<TriangleMesh> darkTiles;
    TriangleMesh dirt;
    TriangleMesh walk;
    TriangleMesh water;
    TriangleMesh mud;
    TriangleMesh hills;
};

CourseMeshes buildMeshes(const CourseModel& model);

}  // namespace cr::course
