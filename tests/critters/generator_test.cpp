/*
 * Runs the critter generator inside the test on the JSON descriptions in the source asset
 * directory. It checks the output three ways: the list of paths and its order, equality between
 * two runs, and equality with the files in the generated asset directory. The tests share
 * loadAssetRoster and no state, so each reads the descriptions from disk again. The last test
 * needs the generated files to exist before it runs.
 */
#include "tests/critters/roster_table.h"
#include "tools/critters/critter_file.h"
#include "tools/critters/generate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace cr::critters {
namespace {

std::vector<CritterDesc> loadAssetRoster() {
    std::vector<std::string> paths;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(CR_ASSET_DIR) / "critters"))
        if (e.path().extension() == ".json") paths.push_back(e.path().string());
    // Directory iteration has no specified order, so the sort makes the input repeatable. Entry i
    // of critters comes from entry i of paths when both go to orderRoster.
    std::sort(paths.begin(), paths.end());
    std::vector<CritterDesc> critters;
    for (const std::string& p : paths) critters.push_back(loadCritterDesc(p));
    return orderRoster(std::move(critters), paths);
}

TEST(CritterGenerator, WritesAModelAndThreeClipsPerAnimalAndTheRoster) {
    const auto files = generateCritterFiles(loadAssetRoster());
    std::vector<std::string> expected;
    for (const auto& a : test::expectedRoster()) {
        const std::string id = a.id;
        // Order counts here: four files for the wolf, four for the fox and so on, then the roster,
        // so eight animals give 33 paths.
        expected.insert(expected.end(), {"models/" + id + ".json", "clips/" + id + "_idle.json",
                                         "clips/" + id + "_run.json", "clips/" + id + "_jump.json"});
    }
    expected.push_back("critters/roster.json");
    std::vector<std::string> paths;
    for (const auto& f : files) paths.push_back(f.path);
    EXPECT_EQ(paths, expected);
}

TEST(CritterGenerator, TheSameDescriptionsGiveTheSameBytes) {
    const auto roster = loadAssetRoster();
    const auto first = generateCritterFiles(roster);
    const auto second = generateCritterFiles(loadAssetRoster());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_TRUE(first[i].text == second[i].text) << first[i].path << " differs between two runs";
    }
}

TEST(CritterGenerator, TheBuildWroteWhatTheGeneratorMakes) {
    // The build's files are current: the build ran the generator on the animal descriptions as they are now.
    for (const auto& f : generateCritterFiles(loadAssetRoster())) {
        const auto path = test::generatedPath(f.path);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_TRUE(test::readText(path) == f.text) << path << " is not what the generator makes from the descriptions";
    }
}

}  // namespace
}  // namespace cr::critters
