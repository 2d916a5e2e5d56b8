#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cr {

/// Everything the command line can ask for (see the README for each flag).
/// "WxH" as a window size, each side 64 to 8192 pixels; none when the text is anything else.
std::optional<std::pair<int, int>> parseWindowSize(const std::string& text);

struct RunOptions {
    bool headless = false;
    std::string scene;               // build index, scene name or a .json file; empty: index 0
    std::optional<long> frames;      // stop after this many frames
    std::optional<double> seconds;   // stop after this much real (unscaled) run time, in seconds
    std::optional<double> dt;        // fixed frame time in seconds
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string inputFile;
    bool autopilot = false;
    bool noBoost = false;            // with the autopilot: never boost
    std::optional<std::pair<int, int>> window;  // window (or offscreen picture) size in pixels
    bool drawEditor = false;         // the debug view on from the start, with the editor drawing
    struct Shot { long frame; std::string path; };
    std::vector<Shot> screenshots;
    std::string reportFile;
    std::string frameTimesFile;      // per-frame wall and CPU times, JSON, written at exit
    std::vector<std::string> probes;
    std::string quality;             // low / medium / high for this run (not stored); empty: the stored one
    std::optional<int> msaa;         // multisampling samples for this run whatever the level (not stored)
};

}  // namespace cr
