// cr-critters --out DIR [--frog FROG.json ...] ANIMAL.json...: writes the roster's models, clips and
// roster file into DIR, and each frog's model, clips and animator controller (run by the build with
// every description under assets/critters/ and assets/frogs/).
#include "engine/core/log.h"
#include "tools/critters/critter_file.h"
#include "tools/critters/frog_file.h"
#include "tools/critters/generate.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Makes any missing folders, then replaces the whole file. A failure is logged and returned as
// false, so the caller can go on to the next file. Binary mode keeps the line ends the same on
// every platform.
bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        spdlog::error("cannot create {}: {}", path.parent_path().string(), ec.message());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a disk that fills up on the last bytes is
    // noticed. A file that never opened fails the same test.
    out.close();
    if (!out) {
        spdlog::error("cannot write {}", path.string());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    cr::installLog(true);
    CLI::App app{"Writes the roster animals' models and clips from their critter files"};
    std::string outDir;
    std::vector<std::string> descPaths;
    std::vector<std::string> frogPaths;
    app.add_option("--out", outDir, "Generated asset folder (models/, clips/ and critters/ go inside)")->required();
    app.add_option("animals", descPaths, "Animal description files (assets/critters/*.json)")
        ->required()
        ->check(CLI::ExistingFile);
    // Each --frog takes one value: in "--frog a.json b.json" the second path stays an animal.
    app.add_option("--frog", frogPaths, "A frog description file (assets/frogs/*.json); once per frog")
        ->check(CLI::ExistingFile)
        ->allow_extra_args(false);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // For --help, exit prints the text and gives 0; real parse errors become 2, the same
        // status as a bad description.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // All texts are made in memory before the first write, so a description that fails to load
    // leaves the output folder as it was.
    std::vector<cr::critters::GeneratedFile> files;
    try {
        std::vector<cr::critters::CritterDesc> critters;
        for (const std::string& path : descPaths) critters.push_back(cr::critters::loadCritterDesc(path));
        files = cr::critters::generateCritterFiles(cr::critters::orderRoster(std::move(critters), descPaths));
        std::vector<cr::critters::FrogDesc> frogs;
        for (const std::string& path : frogPaths) frogs.push_back(cr::critters::loadFrogDesc(path));
        for (auto& f : cr::critters::generateFrogFiles(frogs)) files.push_back(std::move(f));
    } catch (const cr::FileError& e) {
        spdlog::error("{}", e.what());
        return 2;
    }
    int failures = 0;
    // A failed write doesn't stop the loop, so one run reports every path that can't be written.
    for (const auto& f : files)
        if (!writeText(std::filesystem::path(outDir) / f.path, f.text)) ++failures;
    return failures == 0 ? 0 : 1;
}
