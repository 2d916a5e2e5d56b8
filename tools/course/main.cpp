// cr-course: writes the race course (scene and meshes) from assets/course into the generated assets.
//   cr-course --data assets/course --out build/generated-assets [--map [--map-scale PIXELS_PER_UNIT]]
#include "engine/assets/json_doc.h"
#include "engine/core/log.h"
#include "tools/course/generate.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>

// Parses the command line, has generateCourse() work out the whole course in memory, and then
// writes the result below the output folder. Nothing is written until the problem list is known to
// be empty, so a course that cannot be raced leaves the earlier output as it was. The exit code is
// 1 for course problems and 2 for an unreadable data file or a failed write.
int main(int argc, char** argv) {
    CLI::App app{"Builds the race course from its data files"};
    std::string data, out;
    bool map = false, quiet = false;
    float mapScale = 2;
    app.add_option("--data", data, "The course data folder (assets/course)")->required();
    app.add_option("--out", out, "The generated assets folder")->required();
    app.add_flag("--map", map, "Also write course/map.png, a top-down picture of the course");
    app.add_option("--map-scale", mapScale, "Pixels per world unit of the map (default 2)")->check(CLI::Range(0.1f, 8.0f));
    app.add_flag("--quiet", quiet, "Only report problems");
    CLI11_PARSE(app, argc, argv);
    cr::installLog(quiet);

    cr::course::Generated g;
    try {
        // A scale of 0 is how the picture is switched off, so --map-scale has no effect without
        // --map.
        g = cr::course::generateCourse(data, map ? mapScale : 0.0f);
    } catch (const cr::FileError& e) {
        spdlog::error("{}", e.what());
        return 2;
    }
    for (const std::string& p : g.problems) spdlog::error("course: {}", p);
    if (!g.problems.empty()) return 1;
    for (const auto& [path, text] : g.files) {
        const std::filesystem::path file = std::filesystem::path(out) / path;
        std::filesystem::create_directories(file.parent_path());
        // Written only when changed, so the scene's readers are not rebuilt for nothing.
        std::ifstream old(file, std::ios::binary);
        std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        // Reading through the buffer iterators leaves the stream's state alone, so `old` still
        // tells whether the file opened. Without that test, a missing file whose new text is empty
        // would count as unchanged and never be created.
        if (old && before == text) continue;
        std::ofstream f(file, std::ios::binary);
        f << text;
        if (!f) {
            spdlog::error("cannot write {}", file.string());
            return 2;
        }
    }
    if (!quiet)
        for (const std::string& line : g.summary) spdlog::info("course: {}", line);
    return 0;
}
