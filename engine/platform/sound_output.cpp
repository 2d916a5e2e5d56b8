#include "engine/platform/sound_output.h"

#include <cstdlib>
#include <filesystem>

namespace cr {

bool soundOutputMayExist() {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    // A driver asked for by name is always tried (SDL_AUDIODRIVER=dummy plays into nothing).
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / socket, ec)) return true;
    return fs::exists("/dev/snd", ec);
#else
    return true;
#endif
}

}  // namespace cr
