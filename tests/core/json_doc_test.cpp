#include "engine/assets/json_doc.h"

#include <gtest/gtest.h>

using namespace cr;

TEST(JsonPositions, ValuesAndKeysKnowWhereTheyStart) {
    const std::string text =
        "{\n"
        "  \"a\": 12,\n"
        "  \"list\": [1, \"two\", {\"k\": true}],\n"
        "  \"obj\": {\"x\":   -3.5e2}\n"
        "}";
    JsonDoc d = JsonDoc::parse(text, "t.json");
    struct Case { const char* ptr; int line, col; bool key; };
    const Case cases[] = {
        {"", 1, 1, false},         {"/a", 2, 8, false},      {"/a", 2, 3, true},
        {"/list", 3, 11, false},   {"/list/0", 3, 12, false}, {"/list/1", 3, 15, false},
        {"/list/2", 3, 22, false}, {"/list/2/k", 3, 28, false}, {"/obj/x", 4, 18, false},
        {"/obj/x", 4, 11, true},
    };
    for (const Case& c : cases) {
        FilePos p = c.key ? d.keyPos(c.ptr) : d.valuePos(c.ptr);
        EXPECT_EQ(p.line, c.line) << c.ptr << (c.key ? " key" : "");
        EXPECT_EQ(p.column, c.col) << c.ptr << (c.key ? " key" : "");
    }
}

TEST(JsonPositions, SyntaxErrorsAndDuplicateKeysNameLineAndColumn) {
    struct Case { const char* text; const char* prefix; };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "bad.json:3:"},
        {"{\"a\": 1,\n \"a\": 2}", "bad.json:2:2: duplicate key \"a\""},
        {"[1, 2", "bad.json:1:6:"},
        {"", "bad.json:1:1:"},
    };
    for (const Case& c : cases) {
        try {
            JsonDoc::parse(c.text, "bad.json");
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.prefix, 0), 0u) << e.what();
        }
    }
}
