/*
 * Reads the animals' names from the roster file and gives the asset cache a loader for them. load
 * reads the file and calls parse, turning a FileError into a null result with a message.
 */
#include "frontend/roster_names.h"

#include "engine/assets/assets.h"
#include "engine/assets/json_doc.h"

#include <fstream>
#include <sstream>

namespace cr {

RosterNames RosterNames::parse(const std::string& text, const std::string& path) {
    JsonDoc doc = JsonDoc::parse(text, path);
    JsonNode root(doc);
    root.expectObject();
    // Only "animals" and each entry's "name" are read; other keys are passed over, unlike in the
    // app settings.
    JsonNode animals = root.child("animals");
    animals.expectArray();
    RosterNames r;
    // No entry may be skipped here, since ShownAnimalName uses an animal's position as the index
    // into `names`.
    for (std::size_t i = 0; i < animals->size(); ++i) r.names.push_back(animals.at(i).child("name").asString());
    return r;
}

std::shared_ptr<RosterNames> RosterNames::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ":1:1: cannot read the roster";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return std::make_shared<RosterNames>(parse(text.str(), file.string()));
    } catch (const FileError& e) {
        error = e.what();
        return nullptr;
    }
}

void registerRosterNamesAsset() {
    if (Assets::instance().hasLoader<RosterNames>()) return;
    Assets::instance().setLoader<RosterNames>(&RosterNames::load);
}

}  // namespace cr
