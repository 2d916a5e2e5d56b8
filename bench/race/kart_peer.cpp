/*
 * Finds the command of an external racing program and measures one run of it. findKartPeer reads a
 * JSON setting, lets the environment replace the command and resolves its first word to an
 * executable. runKartPeer needs that non-empty command: it forks, executes it with a reduced
 * environment and searches the captured output for the race time. Failures they foresee come back
 * as text in missing or error, so callers check those before using the figures.
 */
#include "bench/race/kart_peer.h"

#include "bench/race/race_child.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace crbench {

namespace {

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Directories with search permission also pass X_OK, hence the second test.
bool executable(const std::filesystem::path& p) { return ::access(p.c_str(), X_OK) == 0 && !std::filesystem::is_directory(p); }

}  // namespace

KartPeer findKartPeer(const std::filesystem::path& file) {
    KartPeer peer;
    std::vector<std::string> searchPath;
    try {
        std::ifstream in(file);
        if (!in) {
            peer.missing = "cannot read " + file.string();
            return peer;
        }
        const nlohmann::json j = nlohmann::json::parse(in);
        // A missing key makes at() throw and ends in the catch below, while searchPath may be
        // absent.
        peer.command = j.at("command").get<std::vector<std::string>>();
        searchPath = j.value("searchPath", std::vector<std::string>{});
        peer.raceSecondsPattern = j.at("raceSecondsPattern").get<std::string>();
    } catch (const std::exception& e) {
        peer.missing = file.string() + ": " + e.what();
        // The command may already be filled when a later key fails; it is emptied because an empty
        // command means there is no peer.
        peer.command.clear();
        return peer;
    }
    // Replaces the command alone: the file must still be readable, as the pattern comes from it.
    if (const char* env = std::getenv("CR_KART_PEER"); env && *env) peer.command = splitWords(env);
    if (peer.command.empty()) {
        peer.missing = "no command for the kart racer peer";
        return peer;
    }
    std::string& exe = peer.command.front();
    // A name with a slash is taken as a path and not searched for.
    if (exe.find('/') != std::string::npos) {
        if (executable(exe)) return peer;
    } else {
        if (const char* path = std::getenv("PATH")) {
            std::string dirs = path;
            // PATH is appended after the setting's own folders, which therefore win. For "/a:/b"
            // the pieces start at 0 and 3, then at becomes 6, past the size 5, and the loop ends.
            for (std::size_t at = 0; at <= dirs.size();) {
                const std::size_t end = std::min(dirs.find(':', at), dirs.size());
                searchPath.push_back(dirs.substr(at, end - at));
                at = end + 1;
            }
        }
        for (const std::string& dir : searchPath) {
            if (dir.empty()) continue;
            const std::filesystem::path candidate = std::filesystem::path(dir) / exe;
            if (executable(candidate)) {
                exe = candidate.string();
                return peer;
            }
        }
    }
    // The message is built before the clear, because exe refers to the command's first element.
    peer.missing = "the kart racer peer is not installed ('" + exe + "' not found)";
    peer.command.clear();
    return peer;
}

PeerRun runKartPeer(const KartPeer& peer, const std::filesystem::path& workDir) {
    PeerRun r;
    std::filesystem::create_directories(workDir);
    const std::string output = (workDir / "output.txt").string();
    std::vector<std::string> env = {"HOME=" + workDir.string(), "XDG_CONFIG_HOME=" + (workDir / "config").string(),
                                    "XDG_DATA_HOME=" + (workDir / "data").string(),
                                    "XDG_CACHE_HOME=" + (workDir / "cache").string()};
    for (const char* keep : {"PATH", "LANG", "SDL_AUDIODRIVER"})
        if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    // These arrays point into the strings of peer.command and env, and are filled before the fork
    // so that the child has nothing to allocate.
    std::vector<char*> argv, envp;
    for (const std::string& a : peer.command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        r.error = "fork failed";
        return r;
    }
    if (pid == 0) {
        // 127 is the shell's status for a command that could not be run; the parent reports it
        // like any other non-zero exit.
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int exitCode = -1, signal = 0;
    if (!waitForChild(pid, exitCode, signal, r.cpuSeconds, r.peakMiB)) {
        r.error = "wait4 failed";
        return r;
    }
    std::ifstream in(output, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    if (exitCode != 0) {
        r.error = "the kart racer peer exited with status " + std::to_string(exitCode) + " (its output: " + output + ")";
    } else if (!std::regex_search(text, m, std::regex(peer.raceSecondsPattern)) || m.size() < 2) {
        r.error = "no race time in the kart racer peer's output (" + output + ")";
    } else {
        r.raceSeconds = std::stod(m[1].str());
    }
    return r;
}

}  // namespace crbench
