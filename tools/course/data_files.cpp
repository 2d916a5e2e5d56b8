/*
 * Loads the five data files from one folder, each through its own reader; the first one that
 * throws ends the load, so a partly filled CourseData is never returned.
 */
#include "tools/course/data_files.h"

namespace cr::course {

namespace {

JsonDoc open(const std::filesystem::path& dir, const char* name) {
    return JsonDoc::load((dir / name).string(), std::string("course/") + name);
}

}  // namespace

CourseData loadCourseData(const std::filesystem::path& dir) {
    CourseData c;
    c.path = readPathData(open(dir, "path.json"));
    c.terrain = readTerrainData(open(dir, "terrain.json"));
    c.scenery = readSceneryData(open(dir, "scenery.json"));
    c.racers = readRacersData(open(dir, "racers.json"));
    c.race = readRaceData(open(dir, "race.json"));
    return c;
}

}  // namespace cr::course
