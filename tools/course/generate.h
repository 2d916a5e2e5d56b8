#pragma once
// The course tool's whole job as one pure function: the data folder in, every generated file's
// text out (by asset path under the generated assets), with the problems found on the way.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cr::course {

struct Generated {
    /// Asset path ("scenes/race.json", "course/path.mesh.bin", ...) → file contents.
    std::map<std::string, std::string> files;
    /// Why the course cannot be raced; empty when it can.
    std::vector<std::string> problems;
    /// A few lines about the course (lengths, counts, estimated times) for the build log.
    std::vector<std::string> summary;
};

/// Reads the course data in `dataDir` (assets/course). Throws cr::FileError for a data file it
/// cannot read. With `mapPixelsPerUnit` above 0 the files include the top-down picture
/// "course/map.png" at that many pixels per world unit.
Generated generateCourse(const std::filesystem::path& dataDir, float mapPixelsPerUnit = 0);

}  // namespace cr::course
