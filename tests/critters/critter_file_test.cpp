/*
 * Checks how an animal's JSON description becomes a CritterDesc and how several of them become an
 * ordered roster. The reading tests feed inline text through read or errorOf and compare fields or
 * the complete error message, position included. The roster tests skip JSON: they build
 * descriptions with named and pass them to orderRoster with their file paths, which appear in its
 * errors. No test here touches the disk.
 */
#include "tools/critters/critter_file.h"

#include <gtest/gtest.h>

#include <string>

namespace cr::critters {
namespace {

// The document is always called otter.json, whatever id is given, so that is the name in the
// errors. The id stands for the file name's stem and is checked separately from the text.
CritterDesc read(const std::string& text, const std::string& id = "otter") {
    return readCritterDesc(JsonDoc::parse(text, "otter.json"), id);
}

// Returns a marker when nothing is thrown, so a wrongly accepted text shows up as a mismatch. Only
// FileError is caught; another exception type would fail the test.
std::string errorOf(const std::string& text, const std::string& id = "otter") {
    try {
        read(text, id);
    } catch (const FileError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CritterFile, AMinimalFileTakesTheDefaults) {
    // Index and display name are the two required fields. The id comes from the caller, not from
    // the text.
    const CritterDesc s = read(R"({"index": 3, "displayName": "Otter"})");
    EXPECT_EQ(s.id, "otter");
    EXPECT_EQ(s.index, 3);
    EXPECT_EQ(s.displayName, "Otter");
    EXPECT_EQ(s.colours.dark, "#2B2530");
    EXPECT_EQ(s.body.shape, TorsoShape::Capsule);
    EXPECT_FALSE(s.neck.present);
    EXPECT_FALSE(s.features.trunk.present);
    EXPECT_EQ(s.clips.jump.length, 0.9f);
}

TEST(CritterFile, ColoursMayNameThePalette) {
    // A palette name is replaced by that palette entry's value, and hex digits come out in upper
    // case: "main" gives #A0522D from #a0522d. "dark" is not set in this text, so the tail's tip
    // gets its default, #2B2530.
    const CritterDesc s = read(R"({"index": 0, "displayName": "Otter",
        "colours": {"main": "#a0522d", "accent": "#F2E8DA"},
        "snout": {"colour": "main", "noseColour": "#112233"},
        "ears": {"inner": "accent"},
        "tail": {"tip": "dark"}})");
    EXPECT_EQ(s.colours.main, "#A0522D");
    EXPECT_EQ(s.snout.colour, "#A0522D");
    EXPECT_EQ(s.snout.noseColour, "#112233");
    EXPECT_EQ(s.ears.inner, "#F2E8DA");
    EXPECT_EQ(s.tail.tip, "#2B2530");
}

TEST(CritterFile, ReadsEveryPart) {
    // Neck and trunk have no "present" field in the text: describing them is what switches them
    // on, while the minimal file above leaves both off.
    const CritterDesc s = read(R"({"index": 1, "displayName": "Otter",
        "body": {"centre": [0, 0.5, 0], "size": [0.4, 0.3, 1.0], "shape": "ellipsoid", "belly": 0.6},
        "neck": {"base": [0, 0.5, 0.4], "top": [0, 0.7, 0.6], "radius": 0.1},
        "legs": {"front": {"hip": [0.1, 0.3, 0.3], "knee": 0.4, "footLength": 0.2}, "foot": "hoof"},
        "tail": {"shape": "thin", "curl": 30},
        "features": {"trunk": {"length": 0.5}, "stripes": {"count": 4}},
        "clips": {"run": {"phases": [0, 0.5, 0.5, 0], "bobsPerStride": 2}, "jump": {"trunkCurl": 20}}})");
    EXPECT_EQ(s.body.shape, TorsoShape::Ellipsoid);
    EXPECT_EQ(s.body.size, glm::vec3(0.4f, 0.3f, 1.0f));
    EXPECT_TRUE(s.neck.present);
    EXPECT_EQ(s.neck.top, glm::vec3(0, 0.7f, 0.6f));
    EXPECT_EQ(s.legs.front.hip, glm::vec3(0.1f, 0.3f, 0.3f));
    EXPECT_EQ(s.legs.front.knee, 0.4f);
    EXPECT_EQ(s.legs.front.footLength, 0.2f);
    EXPECT_EQ(s.legs.foot, FootShape::Hoof);
    EXPECT_EQ(s.tail.shape, TailShape::Thin);
    EXPECT_EQ(s.tail.curl, 30.0f);
    EXPECT_TRUE(s.features.trunk.present);
    EXPECT_EQ(s.features.trunk.length, 0.5f);
    EXPECT_EQ(s.features.stripes.count, 4);
    EXPECT_EQ(s.clips.run.phases, glm::vec4(0, 0.5f, 0.5f, 0));
    EXPECT_EQ(s.clips.run.bobsPerStride, 2);
    EXPECT_EQ(s.clips.jump.trunkCurl, 20.0f);
}

// The text is a complete description file; the error is the complete message expected for it.
struct BadFile {
    const char* text;
    const char* error;
};

TEST(CritterFile, RefusesBadFilesAtTheOffendingValue) {
    // Positions are line:column, counted from 1. An unknown field is reported at its key, a bad
    // value at the value, and a missing field at the start of the object. In the "size" case the
    // second line's opening bracket is its 19th character, hence 2:19.
    const BadFile cases[] = {
        {"{\"index\": 0, \"displayName\": \"Otter\", \"colour\": {}}", "otter.json:1:38: unknown field \"colour\""},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"clips\": {\"run\": {\"strid\": 30}}}",
         "otter.json:2:20: unknown field \"strid\""},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"body\": {\"size\": [0.5, -1, 1]}}",
         "otter.json:2:19: \"size\" must be three sizes above 0 and up to 5"},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"colours\": {\"main\": \"#12345\"}}",
         "otter.json:2:22: colour \"#12345\" must be \"#RRGGBB\""},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"snout\": {\"colour\": \"mian\"}}",
         "otter.json:2:22: colour \"mian\" must be \"#RRGGBB\" or one of main, accent, dark, feet, detail"},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"ears\": {\"shape\": \"square\"}}",
         "otter.json:2:20: unknown shape \"square\" (pointed, round, long, flap)"},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"legs\": {\"back\": {\"knee\": 0.95}}}",
         "otter.json:2:28: \"knee\" must be from 0.1 to 0.9"},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"legs\": {\"front\": {\"hip\": [0.1, 0, 0.3]}}}",
         "otter.json:2:28: a hip must stand 0.05 to 5 above the ground"},
        {"{\"index\": 0, \"displayName\": \"Otter\",\n \"clips\": {\"run\": {\"bobsPerStride\": 1.5}}}",
         "otter.json:2:37: expected an integer, found 1.5"},
        {"{\"displayName\": \"Otter\"}", "otter.json:1:1: missing \"index\" (the animal's place in the roster)"},
        {"{\"index\": 0}", "otter.json:1:1: missing \"displayName\""},
        {"{\"index\": 0, \"displayName\": \"\"}", "otter.json:1:29: \"displayName\" must not be empty"},
        {"{\"index\": -1, \"displayName\": \"Otter\"}", "otter.json:1:11: \"index\" must be from 0 to 63"},
        {"[1, 2]", "otter.json:1:1: expected an object, found an array"},
    };
    // Compares whole messages, so rewording one in the reader means changing it here too.
    for (const BadFile& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(CritterFile, TheFileNameMustBeASafeId) {
    EXPECT_TRUE(isValidCritterId("wolf"));
    EXPECT_TRUE(isValidCritterId("snow_fox2"));
    // Upper case, dots, spaces, slashes and the empty name are refused, because the id becomes
    // part of output file names.
    for (const char* bad : {"", "Wolf", "../wolf", "wolf.json", "a b", "wolf/x"})
        EXPECT_FALSE(isValidCritterId(bad)) << bad;
    // The text itself is valid, so the error points at 1:1 rather than at a value.
    EXPECT_EQ(errorOf("{\"index\": 0, \"displayName\": \"Otter\"}", "../otter"),
              "otter.json:1:1: the file name \"../otter\" must be lower-case letters, digits and '_' (it names the "
              "output files)");
}

// Only the fields that identify an animal in the roster; the rest keep their defaults.
CritterDesc named(const std::string& id, int index) {
    CritterDesc s;
    s.id = id;
    s.index = index;
    s.displayName = id;
    return s;
}

TEST(CritterFile, OrdersTheRosterByIndex) {
    // The paths run parallel to the descriptions: the first path belongs to "c", although it ends
    // up last.
    const auto roster = orderRoster({named("c", 2), named("a", 0), named("b", 1)}, {"c.json", "a.json", "b.json"});
    ASSERT_EQ(roster.size(), 3u);
    EXPECT_EQ(roster[0].id, "a");
    EXPECT_EQ(roster[1].id, "b");
    EXPECT_EQ(roster[2].id, "c");
}

TEST(CritterFile, RefusesGapsAndRepeatsInTheRoster) {
    // Takes the descriptions by value so that they can be moved into orderRoster; the paths only
    // supply the names expected in the errors.
    auto errorOfRoster = [](std::vector<CritterDesc> critters, std::vector<std::string> paths) -> std::string {
        try {
            orderRoster(std::move(critters), paths);
        } catch (const FileError& e) {
            return e.what();
        }
        return "(no error)";
    };
    // Place 1 has no file that could be blamed, so the error names the animal that comes after the
    // gap.
    EXPECT_EQ(errorOfRoster({named("a", 0), named("c", 2)}, {"a.json", "c.json"}),
              "c.json:1:1: roster place 1 is empty (this animal has 2)");
    // With a repeated place, the later file gets the blame.
    EXPECT_EQ(errorOfRoster({named("a", 0), named("b", 0)}, {"a.json", "b.json"}),
              "b.json:1:1: roster place 0 is taken twice");
    // Places 0 and 1 are in order, so only the name clashes: files of the same name in two folders
    // would share their output names.
    EXPECT_EQ(errorOfRoster({named("a", 0), named("a", 1)}, {"x/a.json", "y/a.json"}),
              "y/a.json:1:1: two description files are named \"a\"");
}

}  // namespace
}  // namespace cr::critters
