// critter-rally: the game, and its headless runner for tests, benchmarks and CI.
#include "app/register_types.h"
#include "app/runner.h"
#include "engine/core/reflect.h"
#include "engine/core/type_listing.h"
#include "engine/audio/audio_device.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>

// Parses the options into a RunOptions and hands it to runGame(), whose result becomes the exit
// code. Numeric limits, the window size and the screenshots go to local variables first; the
// limits and the size are copied over only when given, so an absent option leaves RunOptions' own
// default in place. A rejected argument ends the process with kExitFileError before the game
// starts.
int main(int argc, char** argv) {
    cr::RunOptions o;
    CLI::App app{"Critter Rally - pick an animal and race the roster"};
    app.add_flag("--headless", o.headless, "No window, no GPU, no audio device; fixed frame time");
    app.add_option("--scene", o.scene, "Start scene: build index, scene name or a scene .json file");
    long frames = -1;
    double seconds = -1, dt = -1;
    unsigned long long seed = 0;
    // nan passes the sign checks (every comparison with it is false), and inf would never end a run.
    const CLI::Validator finite(
        [](std::string& text) -> std::string {
            try {
                // stod() stops at the first character it cannot use, so the length is compared as
                // well: "1.5x" reads as 1.5 with 3 of 4 characters used and is refused.
                std::size_t used = 0;
                const double v = std::stod(text, &used);
                if (used == text.size() && std::isfinite(v)) return {};
            } catch (const std::exception&) {
            }
            return "'" + text + "' is not a finite number";
        },
        "FINITE");
    // A count past its type's range would otherwise be taken as the largest value there is.
    auto whole = [](unsigned long long max) {
        // `max` is captured by value because the validator runs during app.parse(), after this
        // lambda's call has returned.
        return CLI::Validator(
            [max](std::string& text) -> std::string {
                unsigned long long v = 0;
                // from_chars() accepts no sign or leading space for an unsigned type, so "-1"
                // fails instead of wrapping round. "12a" stops short of the end, and a number too
                // large for the type sets ec.
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                if (ec == std::errc() && end == text.data() + text.size() && v <= max) return {};
                return "'" + text + "' is not a whole number from 0 to " + std::to_string(max);
            },
            "WHOLE");
    };
    // LONG_MAX is the limit because the value lands in a long, although the validator itself works
    // in unsigned long long.
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check(whole(LONG_MAX));
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of run time")->check(finite)->check(CLI::NonNegativeNumber);
    auto* dtOpt = app.add_option("--dt", dt, "Fixed frame time in seconds (default 1/60 headless, real time windowed)")
                      ->check(finite)->check(CLI::PositiveNumber);
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random source")->check(whole(ULLONG_MAX));
    app.add_option("--data-dir", o.dataDir, "Folder of the settings store (default: the user's data folder)");
    app.add_option("--input", o.inputFile, "Input timeline (JSON) to play");
    app.add_flag("--autopilot", o.autopilot, "Play the race as a person would (tests, attract mode)");
    app.add_flag("--no-boost", o.noBoost, "With --autopilot: never boost (how a run without stamina fares)");
    std::string window;
    auto* windowOpt = app.add_option("--window", window, "WxH - window size in pixels (default 1280x720); headless, the pictures' size")
                          ->check(CLI::Validator(
                              [](std::string& text) -> std::string {
                                  // Only checks the text; the size itself is parsed from it again
                                  // once all options are in.
                                  return cr::parseWindowSize(text) ? "" : "'" + text + "' is not a size WxH, each side 64 to 8192";
                              },
                              "WxH"));
    app.add_flag("--draw-editor", o.drawEditor,
                 "Debug view on from the first frame: behaviours' editor drawing shown and kept for the report");
    std::vector<std::string> shots;
    app.add_option("--screenshot", shots, "FRAME:PNG - write that frame as a PNG (repeatable)");
    app.add_option("--report", o.reportFile, "Write a JSON summary at exit");
    app.add_option("--frame-times", o.frameTimesFile, "Write every frame's wall and CPU time (JSON) at exit");
    app.add_option("--probe", o.probes, "PATH:Component.field to read into the report (repeatable)");
    bool listTypes = false;
    app.add_flag("--list-types", listTypes,
                 "Print every registered component and record (fields, defaults, operations, routines) as "
                 "Markdown and exit");
    app.add_option("--quality", o.quality, "Graphics quality for this run, not stored: low, medium or high")
        ->check(CLI::IsMember({"low", "medium", "high"}, CLI::ignore_case));
    int msaa = 0;
    auto* msaaOpt = app.add_option("--msaa", msaa,
                                   "Multisampling for this run whatever the quality level, not stored: 0 (off), 2, 4 or 8 samples")
                        ->check(CLI::IsMember({0, 2, 4, 8}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError. app.exit() prints the help or the
        // message and returns 0 for help, which stays a success; other codes are folded into
        // kExitFileError.
        int code = app.exit(e);
        return code == 0 ? 0 : cr::kExitFileError;
    }
    if (listTypes) {
        // Only the registry: no window, audio device, store or scene, so it runs anywhere.
        cr::registerAllTypes();
        std::cout << cr::listTypes(cr::TypeRegistry::instance());
        // Flushed before the stream is tested, so that a write that fails only on leaving the
        // buffer, as on a full disk, still shows in the exit code.
        std::cout.flush();
        return std::cout ? 0 : cr::kExitFileError;
    }
    // Dereferencing an option tells whether it was given on the command line, so the -1
    // placeholders never reach RunOptions.
    if (*framesOpt) o.frames = frames;
    // An explicit 0 means off and differs from no option at all; the variable's starting 0 could
    // not show which was meant.
    if (*msaaOpt) o.msaa = msaa;
    if (*secondsOpt) o.seconds = seconds;
    if (*dtOpt) o.dt = dt;
    if (*seedOpt) o.seed = seed;
    if (*windowOpt) o.window = cr::parseWindowSize(window);
    for (const auto& s : shots) {
        // Splits at the first colon, so the file name may hold more of them: "120:out/a:b.png" is
        // frame 120 and "out/a:b.png".
        auto colon = s.find(':');
        try {
            if (colon == std::string::npos) throw std::invalid_argument(s);
            std::size_t used = 0;
            long f = std::stol(s.substr(0, colon), &used);
            // "12x:a.png" fails because stol() used 2 characters and the colon is at 3; "12:"
            // fails because nothing follows the colon. Throwing here sends these cases to the same
            // message as stol()'s own errors.
            if (used != colon || f < 0 || colon + 1 >= s.size()) throw std::invalid_argument(s);
            o.screenshots.push_back({f, s.substr(colon + 1)});
        } catch (const std::exception&) {
            std::cerr << "--screenshot '" << s << "': expected FRAME:PNG\n";
            return cr::kExitFileError;
        }
    }
    int code = cr::runGame(o);
    // The audio device is a process-wide instance that outlives runGame(), so it is closed here,
    // while SDL is still up.
    cr::AudioDevice::instance().close();
    SDL_Quit();
    return code;
}
