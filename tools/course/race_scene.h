#pragma once
// The race scene file, written from the worked-out course and the hand-written display. Each part
// of the scene has its own builder; raceScene() puts them together in the order their behaviours
// should run (the race controller first).
#include "tools/course/course_model.h"
#include "tools/course/hud_part.h"
#include "tools/course/scene_json.h"

#include <string>
#include <vector>

namespace cr::course {

/// Asset paths of the generated meshes the scene draws and walks on.
struct MeshAssets {
    std::string ground = "course/ground.mesh.bin";
    /// The drawn ground's tiles, light and dark grass by their tones (course/ground_NN.mesh.bin),
    /// and the dirt's edge bands (course/path_edge_NN.mesh.bin), as many as the meshes have.
    std::vector<std::string> groundTiles;
    std::vector<std::string> edgeTiles;
    std::string dirt = "course/path.mesh.bin";
    std::string walk = "course/walk.mesh.bin";
    std::string water = "course/water.mesh.bin";
    std::string mud = "course/mud.mesh.bin";
    std::string hills = "course/hills.mesh.bin";
};

/// The ground, dirt, mud, water, distant hills and the invisible walls at the ground's edge.
Json groundObjects(const CourseModel& model, const MeshAssets& meshes);
/// Trees, bushes, rocks, fences, logs, and the navmesh blockers beside the path.
Json sceneryObjects(const CourseModel& model);
/// The start line, checkpoints, the finish, jump spots, slow zones and coins.
Json raceMarkObjects(const CourseModel& model);
/// The eight animals and each one's waypoint loop.
Json racerObjects(const CourseModel& model, const HudPart& hud);
/// The race controller, the player spawner, sounds, the two cameras, the boost trail and the
/// autopilot.
Json controlObjects(const CourseModel& model, const HudPart& hud);

/// The whole scene file.
Json raceScene(const CourseModel& model, const HudPart& hud, const MeshAssets& meshes);

}  // namespace cr::course
