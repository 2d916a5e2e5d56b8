// cr-critters --out DIR ANIMAL.json...: writes the roster's models, clips and roster file into DIR
// (run by the build with every animal description under assets/critters/).
#include "engine/core/log.h"
#include "tools/critters/critter_file.h"
#include "tools/critters/generate.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        spdlog::error("cannot create {}: {}", path.parent_path().string(), ec.message());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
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
    app.add_option("--out", outDir, "Generated asset folder (models/, clips/ and critters/ go inside)")->required();
    app.add_option("animals", descPaths, "Animal description files (assets/critters/*.json)")
        ->required()
        ->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::vector<cr::critters::GeneratedFile> files;
    try {
        std::vector<cr::critters::CritterDesc> critters;
        for (const std::string& path : descPaths) critters.push_back(cr::critters::loadCritterDesc(path));
        files = cr::critters::generateCritterFiles(cr::critters::orderRoster(std::move(critters), descPaths));
    } catch (const cr::FileError& e) {
        spdlog::error("{}", e.what());
        return 2;
    }
    int failures = 0;
    for (const auto& f : files)
        if (!writeText(std::filesystem::path(outDir) / f.path, f.text)) ++failures;
    return failures == 0 ? 0 : 1;
}
