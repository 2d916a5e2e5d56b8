#pragma once
// The meshes of the course, from its model: the ground the animals walk on (and its two grass
// tones for drawing), the dirt, the walkable floor for the navmesh, water, mud and the distant
// hills.
#include "engine/assets/triangle_mesh.h"
#include "tools/course/course_model.h"

namespace cr::course {

struct CourseMeshes {
    TriangleMesh ground;      ///< the whole ground grid: drawn in light grass, and walked on
    TriangleMesh grassDark;   ///< patches of darker grass: some of its triangles, laid just above
    TriangleMesh dirt;
    TriangleMesh walk;
    TriangleMesh water;
    TriangleMesh mud;
    TriangleMesh hills;
};

CourseMeshes buildMeshes(const CourseModel& model);

}  // namespace cr::course
