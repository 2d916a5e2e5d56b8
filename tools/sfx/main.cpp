// cr-sfx OUTDIR: writes every sound of the game into OUTDIR (run by the build).
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "tools/sfx/catalogue.h"
#include "tools/sfx/tone.h"
#include "tools/sfx/wav_writer.h"

int main(int argc, char** argv) {
    cr::installLog(true);
    if (argc != 2) {
        spdlog::error("usage: cr-sfx OUTDIR");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    int failures = 0;
    for (const auto& entry : cr::sfx::soundCatalogue()) {
        const auto path = outDir / entry.path;
        // Passing an error code makes create_directories report failure here instead of throwing.
        // A directory that already exists is not an error.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            spdlog::error("cannot create {}: {}", path.parent_path().string(), ec.message());
            return 1;
        }
        if (!cr::sfx::writeFile(path, cr::sfx::encodeWav(cr::sfx::renderFinished(entry), cr::sfx::kSampleRate))) {
            spdlog::error("cannot write {}", path.string());
            // A failed write is only counted, so one run reports each file that could not be
            // written. A failed directory ends the run at once. Both give exit code 1, which tells
            // the build apart from the 2 for wrong arguments.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
