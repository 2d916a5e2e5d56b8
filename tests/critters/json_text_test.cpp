/*
 * Fixes the text that formatJson writes: containers that fit the width stay on one line, longer
 * ones open with one member per line indented by two spaces, and the text ends in a newline. It
 * also checks number spelling and that parsing the text gives the value back at several widths.
 */
#include "tools/critters/json_text.h"

#include <gtest/gtest.h>

namespace cr::critters {
namespace {

using nlohmann::ordered_json;

TEST(CritterJsonText, ShortContainersStayOnOneLine) {
    ordered_json v = {{"name", "body"}, {"position", {0, 0.5, 1}}};
    EXPECT_EQ(formatJson(v), "{\"name\": \"body\", \"position\": [0, 0.5, 1]}\n");
}

TEST(CritterJsonText, LongContainersOpenOneMemberPerLine) {
    ordered_json parts = ordered_json::array();
    for (int i = 0; i < 3; ++i) parts.push_back({{"name", "part_" + std::to_string(i)}, {"size", {1, 2, 3}}});
    ordered_json v = {{"name", "wolf"}, {"parts", parts}};
    // At width 50 the outer object and the array must open, while a part takes 37 characters, or
    // 42 with its indent and comma, and stays whole.
    EXPECT_EQ(formatJson(v, 50),
              "{\n"
              "  \"name\": \"wolf\",\n"
              "  \"parts\": [\n"
              "    {\"name\": \"part_0\", \"size\": [1, 2, 3]},\n"
              "    {\"name\": \"part_1\", \"size\": [1, 2, 3]},\n"
              "    {\"name\": \"part_2\", \"size\": [1, 2, 3]}\n"
              "  ]\n"
              "}\n");
}

TEST(CritterJsonText, NumbersPrintShortAndPlain) {
    ordered_json v = ordered_json::array({1.0, 0.0003, -2.5, 0.84, 12, -0.0, 1e-9, 2.0e20});
    EXPECT_EQ(formatJson(v), "[1.0, 0.0003, -2.5, 0.84, 12, -0.0, 1e-09, 2e+20]\n");
}

TEST(CritterJsonText, TextReadsBackAsTheSameValue) {
    ordered_json v = {{"a", {{"b", {1.25, -3, "x\"y"}}, {"c", ordered_json::array()}}}, {"d", true}, {"e", nullptr}};
    // Width 10 forces containers open and 200 leaves the value on one line, so both layouts are
    // parsed back.
    for (int width : {10, 40, 200}) {
        const std::string text = formatJson(v, width);
        EXPECT_EQ(ordered_json::parse(text), v) << text;
        EXPECT_EQ(formatJson(v, width), text);
    }
}

}  // namespace
}  // namespace cr::critters
