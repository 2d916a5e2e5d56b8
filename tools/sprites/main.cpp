// cr-sprites OUTDIR: draws the effects demo's sprite sheets into OUTDIR/sprites/demo (run by the
// build): one PNG and one sheet file per sheet.
#include "engine/core/log.h"
#include "tools/sprites/demo_art.h"

#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    cr::installLog(true);
    if (argc != 2) {
        spdlog::error("usage: cr-sprites OUTDIR");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sprites" / "demo";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        spdlog::error("cannot create {}: {}", dir.string(), ec.message());
        return 1;
    }
    int failures = 0;
    for (const auto& art : cr::sprites::demoSheets())
        if (!cr::sprites::writeSheet(art, dir, "sprites/demo")) ++failures;
    return failures == 0 ? 0 : 1;
}
