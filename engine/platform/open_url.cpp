#include "engine/platform/open_url.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cctype>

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

bool openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        spdlog::warn("not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    if (opener()) return opener()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        spdlog::error("cannot open \"{}\": {}", url, SDL_GetError());
        return false;
    }
    spdlog::info("opened \"{}\"", url);
    return true;
}

void setUrlOpener(std::function<bool(const std::string&)> f) { opener() = std::move(f); }

}  // namespace cr
