#include "engine/platform/open_url.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#if defined(__linux__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace cr {

namespace {

std::function<bool(const std::string&)>& opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    // A host must follow: not empty, and not starting with a separator.
    if (rest >= url.size()) return false;
    char first = url[rest];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// The desktop's opener, started directly (never through a shell) and watched for a moment: one that
// cannot start or gives up at once (no browser, no desktop) is a failure the player should hear of.
// One still running after that has handed the address on, or is the browser itself in the
// foreground; a thread of its own collects it when it ends.
bool launch(const std::string& url, std::string& error) {
    const char* args[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, const_cast<char* const*>(args), environ);
    if (rc != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    constexpr auto kWatch = std::chrono::milliseconds(1500);
    const auto until = std::chrono::steady_clock::now() + kWatch;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            error = WIFEXITED(status) ? "xdg-open failed with status " + std::to_string(WEXITSTATUS(status))
                                      : std::string("xdg-open ended abnormally");
            return false;
        }
        if (done < 0) {
            error = std::string("cannot follow xdg-open: ") + std::strerror(errno);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([pid] {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
    }).detach();
    return true;
}
#else
bool launch(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}
#endif

}  // namespace

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        spdlog::warn("not opening \"{}\": only http and https addresses are opened (at most {} bytes)",
                     url.substr(0, 200), kMaxUrlLength);
        return false;
    }
    std::string error;
    const bool opened = opener() ? opener()(url) : launch(url, error);
    if (!opened) {
        spdlog::error("cannot open \"{}\"{}", url, error.empty() ? "" : ": " + error);
        return false;
    }
    if (!opener()) spdlog::info("opened \"{}\"", url);
    return true;
}

void setUrlOpener(std::function<bool(const std::string&)> f) { opener() = std::move(f); }

}  // namespace cr
