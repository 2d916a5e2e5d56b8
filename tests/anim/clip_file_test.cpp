/*
 * Checks that JSON clip text becomes a Clip with the right curves, events and defaults, and that
 * faulty text yields one exact error message. The tests hand strings to parseClip with a file name
 * that shows up as the prefix of its messages, except for one that goes through loadClipFile to
 * cover files on disk. Both return a result that tests true on success and otherwise holds the
 * error text, so which of the two came back is asserted before either is read. Whole messages are
 * compared, so a changed wording, line or column in the parser has to be changed here too.
 */
#include "engine/anim/clip_file.h"
#include "tests/anim/anim_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cr::anim {
namespace {

// The events are out of time order and two share 0.5 s, which the sorting checks below depend on.
// The last key and the last event lie exactly at 1.5, the clip's length, which still counts as
// inside the clip.
const char* kGood = R"({
  "name": "Hop",
  "length": 1.5,
  "wrap": "ping-pong",
  "targets": [
    {
      "path": "",
      "position": [
        {"time": 0, "value": [0, 0, 0]},
        {"time": 1.5, "value": [0, 2, 3], "interp": "smooth"}
      ]
    },
    {
      "path": "Body/Head",
      "rotation": [{"time": 0, "value": [0, 90, 0]}],
      "scale": [{"time": 0.5, "value": [1, 2, 1]}]
    }
  ],
  "events": [
    {"time": 1.0, "operation": "Land", "argument": 2},
    {"time": 0.25, "operation": "Sound", "argument": "hop"},
    {"time": 0.5, "operation": "Flag", "argument": true},
    {"time": 0.5, "operation": "Scale", "argument": 0.5},
    {"time": 1.5, "operation": "Done"}
  ]
})";

TEST(AnimClipFile, ReadsEveryPartOfAClip) {
    auto r = parseClip(kGood, "hop.json");
    ASSERT_TRUE(r) << r.error();
    const Clip& c = *r;
    EXPECT_EQ(c.name, "Hop");
    EXPECT_FLOAT_EQ(c.length, 1.5f);
    EXPECT_EQ(c.wrap, WrapMode::PingPong);
    // There is one curve per channel given, not per target: the first target yields a position
    // curve, the second a rotation and a scale curve, 1 + 2 = 3. The indices below follow that
    // order.
    ASSERT_EQ(c.curves.size(), 3u);
    EXPECT_EQ(c.curves[0].target, "");
    EXPECT_EQ(c.curves[0].channel, Channel::Position);
    ASSERT_EQ(c.curves[0].curve.keys().size(), 2u);
    // This key has no "interp" in the text, so it shows the default.
    EXPECT_EQ(c.curves[0].curve.keys()[0].interp, Interp::Linear);
    EXPECT_EQ(c.curves[0].curve.keys()[1].interp, Interp::Smooth);
    // 0.75 s is half of the 1.5 s segment, so y is 2 / 2 = 1 and z is 3 / 2 = 1.5. Linear and
    // smooth agree at the middle, so this checks the key values and not the interpolation.
    test::expectVec(c.curves[0].curve.evaluate(0.75f), {0, 1, 1.5f});
    EXPECT_EQ(c.findCurve("Body/Head", Channel::Rotation), 1);
    EXPECT_EQ(c.findCurve("Body/Head", Channel::Scale), 2);
    // A channel without a curve gives -1, even though the same target has other curves.
    EXPECT_EQ(c.findCurve("Body/Head", Channel::Position), -1);
    // Events come sorted by time, file order kept among equal times.
    ASSERT_EQ(c.events.size(), 5u);
    // Sorted times are 0.25, 0.5, 0.5, 1.0 and 1.5. Flag stays ahead of Scale because it comes
    // first in the text, so the sort has to be stable.
    EXPECT_EQ(c.events[0].operation, "Sound");
    // std::get throws if the variant holds another type, so these lines check the stored type as
    // well as the value.
    EXPECT_EQ(std::get<std::string>(c.events[0].argument), "hop");
    EXPECT_EQ(c.events[1].operation, "Flag");
    EXPECT_EQ(std::get<bool>(c.events[1].argument), true);
    EXPECT_EQ(c.events[2].operation, "Scale");
    EXPECT_FLOAT_EQ(std::get<float>(c.events[2].argument), 0.5f);
    EXPECT_EQ(c.events[3].operation, "Land");
    // A number written without a fraction is kept as an int, while the 0.5 above became a float.
    EXPECT_EQ(std::get<int>(c.events[3].argument), 2);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c.events[4].argument));
}

// Only the name and the length are given here. A length of 0 is accepted; the error table below
// shows that a negative one is not.
TEST(AnimClipFile, DefaultsToOnceWithNoCurvesOrEvents) {
    auto r = parseClip(R"({"name": "Still", "length": 0})", "still.json");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->wrap, WrapMode::Once);
    EXPECT_TRUE(r->curves.empty());
    EXPECT_TRUE(r->events.empty());
}

// One faulty text and the message it must give, shared by the two table tests below.
struct ErrorCase {
    const char* text;
    const char* expected;  // the whole error
};

// Messages read file:line:column: text (at pointer). Lines and columns count from 1, array indices
// in the pointer from 0.
TEST(AnimClipFile, ErrorsNameTheFilePlaceAndValue) {
    // The column is that of the offending value, not its key: in the "speed" row the key starts at
    // column 28 but the error says 37, where the 2 stands. A missing field has no value to point
    // at, so the enclosing object's position is used. Syntax errors and numbers too large to
    // represent carry no pointer.
    const ErrorCase cases[] = {
        // Syntax: the missing colon is found at the value after the key.
        {"{\n  \"name\": \"A\",\n  \"length\" 1\n}",
         "c.json:3:12: syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {"{\n  \"name\": \"A\",\n  \"length\": 1,\n",
         "c.json:4:1: syntax error while parsing object key - unexpected end of input; expected string literal"},
        {"{\"name\": \"A\", \"length\": 1,\n \"wrap\": \"bounce\"}",
         "c.json:2:10: unknown wrap mode 'bounce' (once, loop, ping-pong, clamp) (at /wrap)"},
        {"{\"name\": \"A\", \"length\": 2, \"targets\": [{\"path\": \"Leg\", \"position\": [\n"
         "  {\"time\": 0, \"value\": [0,0,0]},\n"
         "  {\"time\": 1, \"value\": [0,0,0]},\n"
         "  {\"time\": 0.5, \"value\": [0,0,0]}]}]}",
         "c.json:4:12: keys out of order: time 0.5 is not after 1 (at /targets/0/position/2/time)"},
        {"{\"name\": \"A\", \"length\": 1, \"speed\": 2}", "c.json:1:37: unknown field 'speed' (at /speed)"},
        {"{\"length\": 1}", "c.json:1:1: missing field 'name' (at /)"},
        {"{\"name\": \"\", \"length\": 1}", "c.json:1:10: must not be empty (at /name)"},
        {"{\"name\": \"A\", \"length\": -1}", "c.json:1:25: length must not be negative (at /length)"},
        {"{\"name\": \"A\", \"length\": \"1\"}", "c.json:1:25: expected a number (at /length)"},
        {"{\"name\": \"A\", \"length\": 1, \"events\": [{\"time\": 2, \"operation\": \"X\"}]}",
         "c.json:1:48: event time 2 is outside the clip (0 to 1) (at /events/0/time)"},
        {"{\"name\": \"A\", \"length\": 1, \"events\": [{\"time\": 0, \"operation\": \"X\", \"argument\": [1]}]}",
         "c.json:1:81: an event argument is a bool, an integer, a number or a string (at /events/0/argument)"},
        {"{\"name\": \"A\", \"length\": 1, \"targets\": [{\"path\": \"Body/\"}]}",
         "c.json:1:49: bad target path 'Body/' (child names separated by '/', \"\" for the object itself) "
         "(at /targets/0/path)"},
        {"{\"name\": \"A\", \"length\": 1, \"targets\": [{\"path\": \"B\"}, {\"path\": \"B\"}]}",
         "c.json:1:64: target 'B' is listed twice (at /targets/1/path)"},
        {"{\"name\": \"A\", \"length\": 1, \"targets\": [{\"path\": \"B\", \"scale\": []}]}",
         "c.json:1:63: a curve needs at least one key (at /targets/0/scale)"},
        {"{\"name\": \"A\", \"length\": 1, \"targets\": [{\"path\": \"B\", \"scale\": [{\"time\": 0, \"value\": [1, 1]}]}]}",
         "c.json:1:85: expected three numbers [x, y, z] (at /targets/0/scale/0/value)"},
        {"{\"name\": \"A\", \"length\": 1, \"targets\": [{\"path\": \"B\", \"scale\": "
         "[{\"time\": 0, \"value\": [1, 1, 1], \"interp\": \"cubic\"}]}]}",
         "c.json:1:106: unknown interpolation 'cubic' (linear, smooth) (at /targets/0/scale/0/interp)"},
        {"[1, 2]", "c.json:1:1: expected an object (at /)"},
        {"{\"name\": \"A\", \"length\": 3601}", "c.json:1:25: length must be at most 3600 seconds (at /length)"},
        {"{\"name\": \"A\", \"length\": 1e400}", "c.json:1:25: number 1e400 is out of range"},
        {"{\"name\": \"A\", \"length\": 1, \"events\": [{\"time\": 0, \"operation\": \"X\", \"argument\": 3000000000}]}",
         "c.json:1:81: integer argument out of range (at /events/0/argument)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parseClip(c.text, "c.json");
        // A fatal assertion leaves the whole test, so error() is never read from a successful
        // result, and the rows after a wrongly accepted text do not run.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.expected);
    }
}

// Positions must be counted in the raw text while names are compared decoded. In the first row the
// key takes six bytes as written, columns 2 to 7, which puts its value at column 10.
TEST(AnimClipFile, LocatesValuesThroughEscapedKeysAndRejectsRepeatedKeys) {
    const ErrorCase cases[] = {
        // An escaped slash in a key shows up escaped in the pointer and the value is still found.
        {"{\"name\": \"A\", \"length\": 1,\n \"a\\/b\": {\"x\": [10, 20]}}",
         "c.json:2:10: unknown field 'a/b' (at /a~1b)"},
        // A unicode escape in a key: the message shows the letter, the column counts the escape's bytes.
        {"{\"name\": \"A\", \"length\": 1,\n \"\\u00e9\": true}", "c.json:2:12: unknown field '\xc3\xa9' (at /\xc3\xa9)"},
        // A key given twice is an error at its second occurrence, as in scene files.
        {"{\"name\": \"A\",\n \"length\": 1,\n \"name\": \"B\"}", "c.json:3:2: duplicate key \"name\""},
        {"{\"name\": \"A\", \"length\": 1, \"events\": [{\"time\": 0, \"time\": 1, \"operation\": \"X\"}]}",
         "c.json:1:51: duplicate key \"time\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = parseClip(c.text, "c.json");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.expected);
    }
}

TEST(AnimClipFile, LoadsAFileAndReportsAMissingOne) {
    std::string path = std::string(CR_ANIM_TEST_DATA) + "/walk.json";
    auto r = loadClipFile(path);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->name, "Walk");
    EXPECT_EQ(r->wrap, WrapMode::Loop);

    // Nothing was read, so the message has the path but no line or column.
    auto missing = loadClipFile(std::string(CR_ANIM_TEST_DATA) + "/no-such-clip.json");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::string(CR_ANIM_TEST_DATA) + "/no-such-clip.json: cannot open the clip file");

    // The path passed in becomes the prefix of parse errors as well, in the same form as for
    // parseClip.
    auto bad = loadClipFile(std::string(CR_ANIM_TEST_DATA) + "/bad-keys.json");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), std::string(CR_ANIM_TEST_DATA) +
                               "/bad-keys.json:9:18: key time 1.5 is outside the clip (0 to 1) "
                               "(at /targets/0/rotation/1/time)");
}

// The example in the clip file documentation stays a valid clip.
TEST(AnimClipFile, TheDocumentedExampleLoads) {
    std::ifstream in(std::string(CR_DOCS_DIR) + "/clip-files.md");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string doc = ss.str();
    auto start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence, which is 8 characters with its newline. Only the first json block
    // in the document is tested, so a complete clip has to come first there.
    start += 8;
    // The search starts after the opening fence; from the top of the document it could stop at
    // that fence itself.
    auto end = doc.find("```", start);
    auto r = parseClip(doc.substr(start, end - start), "clip-files.md");
    ASSERT_TRUE(r) << r.error();
    // Parsing alone would accept an example without targets or events, so the documented one must
    // show both.
    EXPECT_FALSE(r->curves.empty());
    EXPECT_FALSE(r->events.empty());
}

}  // namespace
}  // namespace cr::anim
