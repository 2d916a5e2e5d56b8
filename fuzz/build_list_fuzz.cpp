// The build list (build.json): scene names, their files and their launcher cards. The reader takes
// an asset path, so each input is written to a scratch asset root of its own, ahead of the game's
// assets, against which the scene files and pictures it names are looked up.
#include "engine/assets/scene_manager.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_common.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

std::string& scratch() {
    static std::string dir;
    return dir;
}

// Made once per run and removed when the fuzzer exits.
std::string scratchRoot() {
    std::string dir = (std::filesystem::temp_directory_path() / "cr-fuzz-build-list-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    scratch() = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch(), ec);
    });
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = [] {
        cr::fuzz::quietStart();
        std::string dir = scratchRoot();
        auto roots = cr::Assets::instance().roots();
        roots.insert(roots.begin(), dir);
        cr::Assets::instance().setRoots(roots);
        return dir;
    }();
    {
        std::ofstream out(root + "/fuzz-build.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cr::World world;
    try {
        world.scenes().loadBuildList("fuzz-build.json");
    } catch (const cr::FileError&) {
        // A broken list loads nothing.
        if (!world.scenes().buildList().empty()) std::abort();
    }
    return 0;
}
