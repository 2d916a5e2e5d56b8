#include "tests/app/game_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cr::test {

GameRun runHeadless(const std::string& args, const std::string& env) {
    static int n = 0;
    GameRun r;
    r.dir = ::testing::TempDir() + "/game-run-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    std::filesystem::create_directories(r.dir);
    const std::string report = r.dir + "/report.json", out = r.dir + "/out.txt";
    const std::string cmd = "cd " + r.dir + " && " + env + " " + std::string(CR_GAME_BINARY) + " --headless --data-dir " +
                            r.dir + "/data --report " + report + " " + args + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    if (in) in >> r.report;
    std::ifstream o(out);
    r.output.assign(std::istreambuf_iterator<char>(o), {});
    return r;
}

}  // namespace cr::test
