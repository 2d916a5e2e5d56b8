/*
 * Turns the text of the settings file into an AppSettings and gives the asset cache a way to load
 * it. The cache calls load, which reads the whole file and hands the text to parse. A FileError
 * thrown while parsing is caught in load and becomes a null result with its message in `error`.
 */
#include "frontend/app_settings.h"

#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"

#include <fstream>
#include <sstream>

namespace cr {

AppSettings AppSettings::parse(const std::string& text, const std::string& path) {
    JsonDoc doc = JsonDoc::parse(text, path);
    JsonNode root(doc);
    root.expectObject();
    AppSettings s;
    for (auto it = root->begin(); it != root->end(); ++it) {
        JsonNode v = root.child(it.key());
        // Keys are matched exactly and an unknown one fails the parse, so a misspelt key is
        // reported. An object without storePage is accepted and leaves the address empty.
        if (it.key() == "storePage") s.storePage = v.asString();
        else v.failKey("unknown key \"" + it.key() + "\"");
    }
    return s;
}

std::shared_ptr<AppSettings> AppSettings::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ":1:1: cannot read the app settings";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return std::make_shared<AppSettings>(parse(text.str(), file.string()));
    } catch (const FileError& e) {
        error = e.what();
        return nullptr;
    }
}

void registerAppSettingsAsset() {
    if (Assets::instance().hasLoader<AppSettings>()) return;
    Assets::instance().setLoader<AppSettings>(&AppSettings::load);
}

}  // namespace cr
