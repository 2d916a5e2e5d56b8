/*
 * Checks that parsed JSON remembers where each value and key starts, and that bad input ends in a
 * FileError carrying that place. The position tests look up JSON pointers in small texts whose
 * columns can be counted by hand. The limit tests cover numbers too large for their type, nesting
 * that is too deep and very wide objects. The last two kinds also run under a clock and a memory
 * probe, so they guard cost as well as results.
 */
#include "engine/assets/json_doc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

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
    // A duplicate is reported at its second appearance, even when a third follows: column 11 in
    // the last such row. Text that ends too early is reported one past its end, so the five
    // characters of "[1, 2" give column 6.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "bad.json:3:"},
        {"{\"a\": 1,\n \"a\": 2}", "bad.json:2:2: duplicate key \"a\""},
        // A key twice deep inside, beside objects that are sound, and one given three times.
        {"{\"s\": {\"x\": 1}, \"t\": [{\"y\": 2},\n {\"z\": 3, \"w\": {}, \"z\": 4}]}", "bad.json:2:20: duplicate key \"z\""},
        {"[{\"k\": 1, \"k\": 2, \"k\": 3}]", "bad.json:1:11: duplicate key \"k\""},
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

TEST(JsonPositions, AnUnknownPointerFallsBackToItsNearestEnclosingValue) {
    const std::string text = "{\n  \"a\": [1, {\"b/c\": \"x\"}],\n  \"d\": true\n}";
    JsonDoc d = JsonDoc::parse(text, "t.json");
    struct Case { const char* ptr; int line, col; };
    // In a JSON pointer ~1 stands for a slash inside a key, so b~1c finds "b/c". The missing index
    // 7 falls back to the array at 2:8, a missing key to its object at 2:12, and an unknown first
    // step to the root.
    const Case cases[] = {
        {"/a/1/b~1c", 2, 20}, {"/a/1/missing", 2, 12}, {"/a/7", 2, 8}, {"/nothing/deeper", 1, 1}, {"/d", 3, 8},
    };
    for (const Case& c : cases) {
        FilePos p = d.valuePos(c.ptr);
        EXPECT_EQ(std::to_string(p.line) + ":" + std::to_string(p.column),
                  std::to_string(c.line) + ":" + std::to_string(c.col)) << c.ptr;
    }
}

// Numbers beyond what any reader can hold are file errors where they start, never a crash.
TEST(JsonLimits, NumbersOutOfRangeAreFileErrorsAtTheirPosition) {
    // 400 digits without an exponent are far above the largest double, about 1.8e308, so a plain
    // integer can overflow too. Its row checks only the first digits of the message.
    const std::string huge(400, '9');
    struct Case { std::string value; const char* prefix; };
    const Case cases[] = {
        {"1e400", "n.json:2:8: number 1e400 is out of range"},
        {"-1e400", "n.json:2:8: number -1e400 is out of range"},
        {huge, "n.json:2:8: number 9999"},
        {"[0, 2e999]", "n.json:2:12: number 2e999 is out of range"},
    };
    for (const Case& c : cases) {
        const std::string text = "{\n  \"v\": " + c.value + "\n}";
        try {
            JsonDoc::parse(text, "n.json");
            ADD_FAILURE() << "parsed: " << c.value.substr(0, 20);
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.prefix, 0), 0u) << e.what();
        }
    }
}

TEST(JsonLimits, TypedReadsRefuseWhatDoesNotFitTheirType) {
    struct Case { const char* value; bool asInt; const char* message; };
    // These numbers all parse and fail only when read as a type. 18446744073709551615 is the
    // largest unsigned 64-bit value, 3e9 is held as a floating number and so prints with ".0", and
    // 1e300 fits a double but not the float range that asNumber enforces.
    const Case cases[] = {
        {"3e9", true, "integer 3000000000.0 is out of the 32-bit range"},
        {"3000000000", true, "integer 3000000000 is out of the 32-bit range"},
        {"-3000000000", true, "integer -3000000000 is out of the 32-bit range"},
        {"18446744073709551615", true, "integer 18446744073709551615 is out of the 32-bit range"},
        {"1e300", true, "integer 1e+300 is out of the 32-bit range"},
        {"2.5", true, "expected an integer, found 2.5"},
        {"1e300", false, "number 1e+300 is out of range"},
        {"-4e38", false, "number -4e+38 is out of range"},
    };
    for (const Case& c : cases) {
        JsonDoc d = JsonDoc::parse(std::string("{\"v\": ") + c.value + "}", "n.json");
        // Parsing and lookup stay outside the try, so a FileError from them fails the test instead
        // of passing for a refused read.
        JsonNode v = JsonNode(d).child("v");
        try {
            if (c.asInt) v.asInt();
            else v.asNumber();
            ADD_FAILURE() << "read: " << c.value;
        } catch (const FileError& e) {
            EXPECT_EQ(e.what(), std::string("n.json:1:7: ") + c.message);
        }
    }
    // The accepted edges: the lowest 32-bit integer, a whole number written as 3.0, and 3.4e38,
    // just below the largest float of about 3.4028e38.
    JsonDoc ok = JsonDoc::parse("{\"i\": -2147483648, \"j\": 3.0, \"f\": 3.4e38}", "n.json");
    EXPECT_EQ(JsonNode(ok).child("i").asInt(), INT32_MIN);
    EXPECT_EQ(JsonNode(ok).child("j").asInt(), 3);
    EXPECT_FLOAT_EQ(static_cast<float>(JsonNode(ok).child("f").asNumber()), 3.4e38f);
}

namespace {

// Peak resident memory grown while `f` runs, in bytes (the kernel's high-water mark, reset first).
template <typename F>
long peakGrowth(F&& f) {
    // Finds the line that starts with the field and turns its kB figure into bytes: "VmRSS: 1234
    // kB" gives 1234 * 1024 = 1263616. stol skips the blanks and stops at the unit; without a
    // matching line the result is 0.
    auto status = [](const char* field) {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field))) * 1024;
        return 0L;
    };
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    // Compares current memory before with peak memory after, so a block that f allocates and frees
    // again still counts.
    long before = status("VmRSS:");
    f();
    return status("VmHWM:") - before;
}

}  // namespace

// The documented nesting limit.
constexpr int kDepth = 256;

TEST(JsonLimits, DeepNestingIsRefusedQuicklyAndInLittleMemory) {
    for (char open : {'[', '{'}) {
        std::string text;
        // The text is never closed, but the depth limit must be reported long before its end.
        for (int i = 0; i < 20000; ++i) text += open == '[' ? "[" : "{\"k\":";
        auto t0 = std::chrono::steady_clock::now();
        std::string error;
        long grown = peakGrowth([&] {
            // Caught inside the measured call, so that peakGrowth still gets to its second
            // reading.
            try {
                JsonDoc::parse(text, "deep.json");
            } catch (const FileError& e) {
                error = e.what();
            }
        });
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The error points at the first bracket past the limit. Each '[' takes one character,
        // giving column 257; each {"k": takes five, giving 5 * 256 + 1 = 1281.
        const int column = open == '[' ? kDepth + 1 : 5 * kDepth + 1;
        EXPECT_EQ(error, "deep.json:1:" + std::to_string(column) + ": nested deeper than 256 arrays and objects");
        EXPECT_LT(seconds, 0.1);
        EXPECT_LT(grown, 50L << 20);
    }
    // Exactly 256 levels must still parse, which fixes the limit from the other side.
    std::string deepest(kDepth, '[');
    deepest += std::string(kDepth, ']');
    EXPECT_NO_THROW(JsonDoc::parse(deepest, "ok.json"));
}

// A wide file checks each key against its object's others in constant time, not against a list.
TEST(JsonLimits, AWideFileWithLongKeysParsesInLinearTimeAndMemory) {
    // The long outer key makes full paths costly: storing one for each of the 12000 inner keys
    // would take about 240 MB, far above the bound below.
    std::string text = "{\"" + std::string(20000, 'k') + "\": {";
    for (int i = 0; i < 12000; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    text += "}}";
    auto t0 = std::chrono::steady_clock::now();
    long grown = peakGrowth([&] {
        JsonDoc d = JsonDoc::parse(text, "wide.json");
        // The text ends in "0}}", so the last value is its third character from the end, at column
        // size - 2. The lookup runs inside the probe, so its time and memory count too.
        EXPECT_EQ(d.valuePos("/" + std::string(20000, 'k') + "/11999").column, static_cast<int>(text.size()) - 2);
    });
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Tens of milliseconds in a release build; the bound leaves room for a sanitizer build on a busy
    // machine, while the quadratic reading this guards against took over 5 s and 350 MB.
    EXPECT_LT(seconds, 5.0);
    // 50L << 20 is 50 MiB, in the bytes that peakGrowth returns.
    EXPECT_LT(grown, 50L << 20);
}
