// The real race scene drawn at each graphics quality: the game binary runs the autopilot's race on
// SDL's offscreen driver at 1280x720 and writes its own frame times (--frame-times); this reports
// each level's median, 99th percentile and worst frame and the frames per second of the median.
// Levels are interleaved run by run, so a machine that gets busier mid-benchmark weighs on all of
// them alike; the figure of each level is the median over its runs.
//
//   race_render_bench [--runs N] [--frames N] [--levels low,medium,high]
//   race_render_bench --levels medium:msaa0,medium:msaa4     the same level, multisampling off and 4x
//
// A level written LEVEL:msaaN runs with the game's --msaa N (N samples whatever the level), so
// multisampling's own cost is measured on the same level, interleaved with it off.
// The scene's first frame holds its loading and is left out; "worst" is the slowest of the rest.
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunFigures {
    double median = 0, p99 = 0, worst = 0, cpuMedian = 0, mainMedian = 0;
    int over50 = 0;
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

bool runOnce(const std::string& variant, int frames, const std::filesystem::path& dir, RunFigures& out) {
    const std::filesystem::path times = dir / "times.json";
    const std::size_t colon = variant.find(":msaa");
    const std::string level = variant.substr(0, colon);
    std::ostringstream cmd;
    cmd << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " << CR_GAME_BINARY << " --scene Race --autopilot"
        << " --dt 0.0166666667 --seed 7 --frames " << frames << " --quality " << level << " --data-dir " << (dir / "data")
        << " --frame-times " << times;
    if (colon != std::string::npos) cmd << " --msaa " << std::atoi(variant.c_str() + colon + 5);
    cmd << " > " << (dir / "out.txt") << " 2>&1";
    const int status = std::system(cmd.str().c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "the " << variant << " run failed; its output is in " << (dir / "out.txt") << "\n";
        return false;
    }
    std::ifstream in(times);
    const nlohmann::json t = nlohmann::json::parse(in, nullptr, false);
    if (t.is_discarded() || !t.contains("frames")) return false;
    std::vector<double> wall, cpu, mainCpu;
    for (std::size_t i = 1; i < t["frames"].size(); ++i) {
        const nlohmann::json& f = t["frames"][i];
        wall.push_back(f["wallMs"].get<double>());
        cpu.push_back(f["cpuMs"].get<double>());
        mainCpu.push_back(f["mainCpuMs"].get<double>());
    }
    out.median = median(wall);
    out.p99 = percentile(wall, 0.99);
    out.worst = wall.empty() ? 0 : *std::max_element(wall.begin(), wall.end());
    out.over50 = static_cast<int>(std::count_if(wall.begin(), wall.end(), [](double w) { return w > 50; }));
    out.cpuMedian = median(cpu);
    out.mainMedian = median(mainCpu);
    return true;
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3, frames = 1500;
    std::vector<std::string> levels = {"low", "medium", "high"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--frames" && i + 1 < argc) frames = std::max(2, std::atoi(argv[++i]));
        else if (a == "--levels" && i + 1 < argc) levels = split(argv[++i]);
        // The flags scripts/bench gives every benchmark program are not this one's.
        else if (a.rfind("--benchmark_", 0) == 0) continue;
        else {
            std::cerr << "usage: race_render_bench [--runs N] [--frames N] [--levels low,medium,high]"
                         " (a level may be LEVEL:msaaN: N samples whatever the level)\n";
            return 2;
        }
    }
    char pattern[] = "/tmp/cr-race-render-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path root(pattern);
    std::map<std::string, std::vector<RunFigures>> figures;
    bool ok = true;
    for (int r = 0; r < runs && ok; ++r)
        for (const std::string& level : levels) {
            std::string name = level;
            std::replace(name.begin(), name.end(), ':', '-');
            const std::filesystem::path dir = root / (name + "-" + std::to_string(r));
            std::filesystem::create_directories(dir);
            RunFigures f;
            if (!runOnce(level, frames, dir, f)) {
                ok = false;
                break;
            }
            figures[level].push_back(f);
        }
    if (!ok) return 1;
    std::printf("the race at 1280x720 on software GL, the autopilot's first %d frames, %d runs per level (medians of the runs)\n",
                frames, runs);
    std::printf("%-14s %10s %8s %10s %10s %12s %12s %14s\n", "level", "median ms", "fps", "p99 ms", "worst ms",
                "frames>50ms", "CPU ms/frame", "main CPU ms");
    for (const std::string& level : levels) {
        const auto& v = figures[level];
        auto pick = [&](double RunFigures::*field) {
            std::vector<double> x;
            for (const RunFigures& f : v) x.push_back(f.*field);
            return median(x);
        };
        std::vector<double> over;
        for (const RunFigures& f : v) over.push_back(f.over50);
        const double m = pick(&RunFigures::median);
        std::printf("%-14s %10.2f %8.0f %10.2f %10.2f %12.0f %12.2f %14.2f\n", level.c_str(), m, m > 0 ? 1000.0 / m : 0,
                    pick(&RunFigures::p99), pick(&RunFigures::worst), median(over), pick(&RunFigures::cpuMedian),
                    pick(&RunFigures::mainMedian));
    }
    std::filesystem::remove_all(root);
    return 0;
}
