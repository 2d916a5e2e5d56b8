#pragma once
// Reads the course's data files. Each reader throws cr::FileError (`path:line:column: message`) at
// the first value it cannot use.
#include "engine/assets/json_doc.h"
#include "tools/course/course_data.h"

#include <filesystem>

namespace cr::course {

PathData readPathData(const JsonDoc& doc);
TerrainData readTerrainData(const JsonDoc& doc);
SceneryData readSceneryData(const JsonDoc& doc);
RacersData readRacersData(const JsonDoc& doc);
RaceData readRaceData(const JsonDoc& doc);

/// path.json, terrain.json, scenery.json, racers.json and race.json of `dir`. Files are named in
/// errors as "course/<file>".
CourseData loadCourseData(const std::filesystem::path& dir);

}  // namespace cr::course
