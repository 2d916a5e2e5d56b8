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
    /// and far tiles skip the shadow lookups), without the triangles the dirt covers whole. Its
    /// tones (darkGrass) split it into light grass and patches of darker grass. Empty tiles are
    /// left out.
    std::vector<TriangleMesh> groundTiles;
    /// The solid dirt, stopping half an edge band inside its edge.
    TriangleMesh dirt;
    /// The dirt's edge: bands across it (edgeBands), toned from the dirt's side out, cut by the
    /// ground's tiles.
    std::vector<TriangleMesh> edgeTiles;
    TriangleMesh walk;
    TriangleMesh water;
    TriangleMesh mud;
    TriangleMesh hills;
};

CourseMeshes buildMeshes(const CourseModel& model);

/// Where the darker grass lies: above 0 in its patches, below 0 in the light grass (a slow wave
/// pattern over x and z, world units).
float darkGrass(Vec3 p);

}  // namespace cr::course
