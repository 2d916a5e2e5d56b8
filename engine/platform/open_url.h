#pragma once
// Opening a web address in the device's browser (the store page, a link button). Only http and
// https addresses are ever handed on, and never through a shell: anything else a scene or a
// setting might carry (file:, javascript:, an intent, a command) is refused with a log line.
#include <functional>
#include <string>
#include <string_view>

namespace cr {

/// True for an address this game may open: "http://" or "https://" (either case) followed by a
/// host, with no spaces or control characters anywhere.
bool isOpenableUrl(std::string_view url);

/// Opens `url` if it is openable; returns whether it was handed to the browser. A refused or
/// failed address is logged and returns false.
bool openUrl(const std::string& url);

/// Who actually opens an accepted address: SDL_OpenURL by default. Headless runs and tests put a
/// recorder here so nothing starts a browser; an empty function restores the default.
void setUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace cr
