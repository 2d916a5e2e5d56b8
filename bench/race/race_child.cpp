/*
 * Forks a process to run the game once and takes its cost from the kernel's accounting when it
 * ends. The parent points the run's data and report into the work folder before the fork; the
 * child sends its printing to a file there, plays and exits. Results come back through the wait
 * status and those files, which are read after the wait, when the child has finished writing.
 */
#include "bench/race/race_child.h"

#include "app/runner.h"
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace crbench {

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The child's whole life: what main() of the game does around the runner, then out without running
// the benchmark program's exit handlers a second time.
[[noreturn]] void childMain(const cr::RunOptions& options, const std::string& outputFile) {
    int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the file cannot be opened, the child keeps printing to the streams it inherited.
    if (fd >= 0) {
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Stays 99 when the runner throws; a throw from the clean-up after it keeps the runner's own
    // code.
    int code = 99;
    try {
        code = cr::runGame(options);
        cr::AudioDevice::instance().close();
        SDL_Quit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught: %s\n", e.what());
    }
    // _exit does not flush stdio, so output still buffered would be missing from the file.
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace

bool waitForChild(int pid, int& exitCode, int& signal, double& cpuSeconds, double& peakMiB) {
    int status = 0;
    rusage usage{};
    // A signal handled here can interrupt the wait, which is then simply repeated; other errors
    // give up.
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return false;
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes on Linux
    return true;
}

ChildRun runInChild(cr::RunOptions options, const std::filesystem::path& workDir) {
    std::filesystem::create_directories(workDir);
    options.dataDir = (workDir / "data").string();
    options.reportFile = (workDir / "report.json").string();
    const std::string outputFile = (workDir / "output.txt").string();

    // Anything still buffered would otherwise be printed twice, once by the child.
    std::cout.flush();
    std::fflush(nullptr);
    ChildRun r;
    const pid_t pid = ::fork();
    if (pid < 0) {
        r.output = "fork failed";
        return r;
    }
    if (pid == 0) childMain(options, outputFile);

    int signal = 0;
    if (!waitForChild(pid, r.exitCode, signal, r.cpuSeconds, r.peakMiB)) {
        r.output = "wait4 failed";
        return r;
    }
    if (std::ifstream in(options.reportFile); in) {
        try {
            in >> r.report;
        } catch (const nlohmann::json::exception& e) {
            r.output = std::string("unreadable report: ") + e.what() + "\n";
        }
    }
    // Appended, so a message about an unreadable report stays ahead of the child's output.
    if (std::ifstream out(outputFile); out) r.output.append(std::istreambuf_iterator<char>(out), {});
    if (signal) r.output += "killed by signal " + std::to_string(signal) + "\n";
    return r;
}

}  // namespace crbench
