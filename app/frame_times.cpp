/*
 * Collects one timing record per frame in memory and writes them all as a single JSON object. The
 * CPU readings are totals since the process or thread began, so a frame's cost is the difference
 * between two of them. add() stores seconds as given, and write() converts them to milliseconds.
 */
#include "app/frame_times.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <sys/resource.h>

#include <cmath>
#include <fstream>

namespace cr {

namespace {
// User and system time, to the microsecond.
double cpuSeconds(int who) {
    rusage u{};
    // A failed call reads as 0 seconds.
    if (getrusage(who, &u) != 0) return 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}
// Milliseconds to the microsecond: enough for frame times, and the file stays readable.
double ms(double seconds) { return std::round(seconds * 1e6) / 1e3; }
}  // namespace

double FrameTimes::processCpuSeconds() { return cpuSeconds(RUSAGE_SELF); }
// RUSAGE_THREAD is a Linux extension that covers the calling thread alone, so this has to run on
// the thread being measured.
double FrameTimes::threadCpuSeconds() { return cpuSeconds(RUSAGE_THREAD); }

void FrameTimes::add(long frame, int scene, double wall, double cpu, double mainCpu) {
    frames_.push_back({frame, scene, wall, cpu, mainCpu});
}

bool FrameTimes::write(const std::string& path, const std::string& quality, int width, int height) const {
    nlohmann::json out;
    out["quality"] = quality;
    out["width"] = width;
    out["height"] = height;
    nlohmann::json frames = nlohmann::json::array();
    for (const Frame& f : frames_)
        frames.push_back({{"frame", f.frame}, {"scene", f.scene}, {"wallMs", ms(f.wall)}, {"cpuMs", ms(f.cpu)},
                          {"mainCpuMs", ms(f.mainCpu)}});
    out["frames"] = std::move(frames);
    std::ofstream file(path);
    file << out.dump() << "\n";
    // A stream that failed to open stays failed through the write, so this test covers a bad path
    // too.
    if (!file) {
        spdlog::error("cannot write the frame times to '{}'", path);
        return false;
    }
    return true;
}

}  // namespace cr
