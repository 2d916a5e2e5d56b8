/*
 * Runs the game through the shell, waits for it to end, then gathers its exit code, JSON report
 * and printed output into one result.
 */
#include "tests/app/game_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace cr::test {

std::string newRunDir() {
    static int n = 0;
    // The process id keeps parallel test programs apart, the counter the runs within one program.
    const std::string dir = ::testing::TempDir() + "/game-run-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
    // Process ids are reused, so a folder left by an earlier program may bear this name; its old
    // report or settings must not leak in.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/data");
    return dir;
}

GameRun runIn(const std::string& dir, const std::string& args, const std::string& env, bool headless) {
    GameRun r;
    r.dir = dir;
    const std::string report = r.dir + "/report.json", out = r.dir + "/out.txt";
    const std::string cmd = "cd " + r.dir + " && " + env + " " + std::string(CR_GAME_BINARY) + (headless ? " --headless" : "") +
                            " --data-dir " + r.dir + "/data --report " + report + " " + args + " > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status; -1 stands for a shell that did not exit normally.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    // Without a report file the JSON stays null; a malformed one throws.
    if (in) in >> r.report;
    std::ifstream o(out);
    r.output.assign(std::istreambuf_iterator<char>(o), {});
    return r;
}

GameRun runHeadless(const std::string& args, const std::string& env) { return runIn(newRunDir(), args, env); }

}  // namespace cr::test
