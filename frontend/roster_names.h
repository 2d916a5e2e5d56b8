#pragma once
// The display names of the roster animals, in roster order, from the roster file that the animal
// tool writes (critters/roster.json): the one place the names live.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cr {

struct RosterNames {
    std::vector<std::string> names;

    /// Reads "animals"[i]."name" in order; throws FileError on a file without them.
    static RosterNames parse(const std::string& text, const std::string& path);
    static std::shared_ptr<RosterNames> load(const std::filesystem::path& file, std::string& error);
};

void registerRosterNamesAsset();

}  // namespace cr
