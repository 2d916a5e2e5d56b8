#pragma once
// The game's own settings file (assets/app.json): addresses and the like that belong to the release,
// not to the code.
//
//   { "storePage": "https://..." }
#include <filesystem>
#include <memory>
#include <string>

namespace cr {

struct AppSettings {
    /// The game's store page, opened by the rate buttons.
    std::string storePage;

    /// Parses the settings text; throws FileError (path:line:column) on a bad file.
    static AppSettings parse(const std::string& text, const std::string& path);
    /// Reads a settings file; nullptr with `error` set when it cannot.
    static std::shared_ptr<AppSettings> load(const std::filesystem::path& file, std::string& error);
};

/// Registers the loader with the asset cache, so fields can name "app.json".
void registerAppSettingsAsset();

}  // namespace cr
