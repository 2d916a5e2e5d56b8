#pragma once
// Opening a web address in the device's browser (the store page, a link button). Only http and
// https addresses are ever handed on, and never through a shell: anything else a scene or a
// setting might carry (file:, javascript:, an intent, a command) is refused with a log line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace cr {

/// The longest address handed on, in bytes: what every browser takes, and far past any store page.
constexpr std::size_t kMaxUrlLength = 2048;

/// True for an address this game may open: "http://" or "https://" (either case) followed by a
/// host, with no spaces or control characters anywhere, at most kMaxUrlLength bytes.
bool isOpenableUrl(std::string_view url);

/// Opens `url` if it is openable; returns whether it was handed to the browser. A refused address
/// is logged as a warning; a launch that fails (the opener cannot start, or ends at once with an
/// error) is logged as an error; both return false.
bool openUrl(const std::string& url);

/// Who actually opens an accepted address: on desktop Linux xdg-open, started without a shell and
/// watched for 1.5 s; elsewhere SDL_OpenURL. Headless runs and tests put a
/// recorder here so nothing starts a browser; an empty function restores the default.
void setUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace cr
