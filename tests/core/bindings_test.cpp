/*
 * Checks how input bindings turn raw keys and a pad stick into named axes and buttons, and how a
 * faulty bindings text is refused. The first test loads input.json from the asset directory, sets
 * raw state on one Input, calls apply and reads the result, so its expected numbers depend on that
 * file. The second parses small texts and compares the start of each error, position included.
 */
#include "engine/input/bindings.h"
#include "engine/input/input.h"

#include <gtest/gtest.h>

using namespace cr;

TEST(InputBindings, KeysAndStickMakeButtonsAndAxes) {
    JsonDoc doc = JsonDoc::load(std::string(CR_ASSET_DIR) + "/input.json", "input.json");
    InputBindings b = InputBindings::parse(doc);
    Input in;
    struct Case { std::vector<std::string> keys; float padX; float horizontal; bool jump; };
    // A stick at 0.6 giving 0.5 fits a dead zone of 0.2 with the rest stretched to full range:
    // (0.6 - 0.2) / 0.8. Opposite keys cancel to 0, and in the last row a held key beats the
    // stick.
    const Case cases[] = {
        {{}, 0, 0, false},          {{"a"}, 0, -1, false},     {{"right"}, 0, 1, false},
        {{"a", "d"}, 0, 0, false},  {{"space"}, 0, 0, true},    {{}, 0.1f, 0, false},
        {{}, 0.6f, 0.5f, false},    {{}, -1, -1, false},        {{"a"}, 0.6f, -1, false},
    };
    for (const Case& c : cases) {
        // The same Input serves all rows, so keys are released first; a key used by a row but
        // absent from this list would stay down in later rows.
        for (auto k : {"a", "d", "right", "left", "space"}) in.setKey(k, false);
        for (auto& k : c.keys) in.setKey(k, true);
        in.setPadAxis("leftx", c.padX);
        b.apply(in);
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), c.horizontal) << c.keys.size() << " " << c.padX;
        EXPECT_EQ(in.getButton("Jump"), c.jump);
    }
    // A script's override wins until cleared.
    in.setAxisOverride("Horizontal", 0.25f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.25f);
    in.clearAxisOverride("Horizontal");
    // The -1 comes from the last table row, which left "a" held; a new last row would change it.
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1);
}

TEST(InputBindings, BadFilesNameThePlace) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"{\"axes\": {\"H\": {\"pad\": \"middle\"}}}", "input.json:1:24: unknown gamepad axis (leftx, lefty, rightx, righty)"},
        // A name nothing reports would leave its button dead without a word.
        {"{\"buttons\": {\"Jump\": [\"space\", \"spacebar\"]}}", "input.json:1:32: unknown key \"spacebar\""},
        {"{\"buttons\": {\"Jump\": \"pad:z\"}}", "input.json:1:22: unknown gamepad button \"pad:z\""},
        {"{\"axes\": {\"H\": {\"negative\": [\"mouse:wheel\"]}}}", "input.json:1:30: unknown mouse button \"mouse:wheel\""},
        {"{\"axes\": {\"H\": {\"deadZone\": 1e400}}}", "input.json:1:29: number 1e400 is out of range"},
    };
    // Takes the place of the real key list. It refuses "pad:a" and "mouse:left" too, yet the final
    // check accepts both, so prefixed names are not judged by it.
    auto isKey = [](const std::string& name) { return name == "space" || name == "a"; };
    for (const Case& c : cases) {
        try {
            InputBindings::parse(JsonDoc::parse(c.text, "input.json"), isKey);
            ADD_FAILURE() << c.text;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    EXPECT_NO_THROW(InputBindings::parse(JsonDoc::parse("{\"buttons\": {\"Jump\": [\"space\", \"pad:a\", \"mouse:left\"]}}", "i.json"), isKey));
}
