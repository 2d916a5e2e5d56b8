/*
 * Parses the generated roster JSON and compares it, entry by entry, with the table of expected
 * animals. The model and clip files it names must also exist in the generated asset directory,
 * though they are not opened here.
 */
#include "tests/critters/roster_table.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace cr::critters {
namespace {

TEST(CritterRoster, ListsTheEightAnimalsInOrderWithTheirNamesAndFiles) {
    const auto roster = nlohmann::json::parse(test::readText(test::generatedPath("critters/roster.json")));
    const auto& animals = roster.at("animals");
    const auto& expected = test::expectedRoster();
    // Must stop the test on a mismatch, since the loop indexes animals by the expected count.
    ASSERT_EQ(animals.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& a = animals[i];
        const std::string id = expected[i].id;
        // The stored index has to equal the position in the array. A missing key makes at() throw,
        // which fails the test.
        EXPECT_EQ(a.at("index").get<int>(), static_cast<int>(i));
        EXPECT_EQ(a.at("id").get<std::string>(), id);
        EXPECT_EQ(a.at("name").get<std::string>(), expected[i].name);
        EXPECT_EQ(a.at("model").get<std::string>(), "models/" + id + ".json");
        for (const std::string kind : {"idle", "run", "jump"}) {
            EXPECT_EQ(a.at("clips").at(kind).at("name").get<std::string>(), id + "_" + kind);
            const std::string file = a.at("clips").at(kind).at("file").get<std::string>();
            EXPECT_EQ(file, "clips/" + id + "_" + kind + ".json");
            EXPECT_TRUE(std::filesystem::exists(test::generatedPath(file))) << file;
        }
        EXPECT_TRUE(std::filesystem::exists(test::generatedPath(a.at("model").get<std::string>())));
    }
}

}  // namespace
}  // namespace cr::critters
