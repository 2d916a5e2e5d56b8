/*
 * Checks that animator JSON becomes a ControllerDef whose names have been turned into indices, and
 * that faulty text gives an exact, located error. One test loads a complete controller from disk
 * and looks at parameters, layers, states and transitions. The error test feeds parseController a
 * table of texts, several of them built by withTransitions so that only the transition differs.
 * The last test keeps the documentation's example loadable. A result is tested for success before
 * its value or error is read.
 */
#include "engine/anim/controller_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace cr::anim {
namespace {

const std::string kFrog = std::string(CR_ANIM_TEST_DATA) + "/frog.animator.json";

TEST(AnimControllerFile, ReadsParametersLayersStatesAndTransitions) {
    auto r = loadControllerFile(kFrog);
    ASSERT_TRUE(r) << r.error();
    const ControllerDef& d = *r;
    ASSERT_EQ(d.parameters.size(), 5u);
    // The position in this list matters: conditions refer to parameters by index, and index 3 is
    // used again below.
    EXPECT_EQ(d.parameters[3].name, "IsGrounded");
    EXPECT_EQ(d.parameters[3].type, ParamType::Bool);
    EXPECT_TRUE(d.parameters[3].defaultBool);
    EXPECT_EQ(d.parameters[2].type, ParamType::Trigger);
    ASSERT_EQ(d.layers.size(), 2u);
    const LayerDef& base = d.layers[0];
    // The default state is stored as an index into this layer's states, not as a name.
    EXPECT_EQ(base.defaultState, 0);
    ASSERT_EQ(base.states.size(), 5u);
    EXPECT_EQ(base.states[1].clip, "walk");
    EXPECT_FLOAT_EQ(base.states[1].speed, 1.5f);
    // An absent loop setting is kept apart from an explicit false, so code that reads it can tell
    // "not given" from "do not loop".
    EXPECT_FALSE(base.states[0].loop.has_value());
    // Comparing an optional with false passes only if it holds false; an empty one would fail
    // here.
    EXPECT_EQ(base.states[2].loop, false);
    ASSERT_EQ(base.transitions.size(), 7u);
    const TransitionDef& jump = base.transitions[2];
    // A transition that may start in any state has no from index.
    EXPECT_FALSE(jump.from.has_value());
    // to is an index within the same layer, here the third state.
    EXPECT_EQ(jump.to, 2);
    EXPECT_FLOAT_EQ(jump.duration, 0.1f);
    ASSERT_EQ(jump.conditions.size(), 2u);
    EXPECT_EQ(jump.conditions[0].test, ConditionTest::Set);
    // This is the index of IsGrounded. The condition before it uses Set, a test that takes no
    // value.
    EXPECT_EQ(jump.conditions[1].parameter, 3);
    EXPECT_EQ(base.transitions[3].exitTime, 1.0f);
    EXPECT_EQ(base.transitions[0].conditions[0].test, ConditionTest::Greater);
    EXPECT_FLOAT_EQ(base.transitions[0].conditions[0].threshold, 0.1f);
    const LayerDef& head = d.layers[1];
    EXPECT_FLOAT_EQ(head.weight, 0.5f);
    // Mask paths are kept as the text gives them, in a list.
    EXPECT_EQ(head.mask, (std::vector<std::string>{"Body/Head"}));
    EXPECT_EQ(head.defaultState, 0);
    // A state may go without a clip, which is stored as an empty string.
    EXPECT_TRUE(head.states[0].clip.empty());
}

// Builds a one-layer controller around the given transitions text.
std::string withTransitions(const std::string& transitions) {
    return "{\"parameters\": [{\"name\": \"Go\", \"type\": \"bool\"}, {\"name\": \"Hop\", \"type\": \"trigger\"}],\n"
           " \"layers\": [{\"name\": \"Base\", \"states\": [{\"name\": \"A\"}, {\"name\": \"B\"}],\n"
           "  \"transitions\": [" + transitions + "]}]}";
}

TEST(AnimControllerFile, ErrorsNameTheFilePlaceAndValue) {
    // These are owning strings because withTransitions returns a temporary; a plain pointer into
    // it would dangle once the table is built.
    struct Case {
        std::string text;
        std::string expected;
    };
    // The first problem found ends the parse. Both rows with a parameter "J" also have an empty
    // layer list, an error by the first row, yet the parameter is what gets reported, so
    // parameters are checked before layers. A transition without condition or exit time has no
    // single bad value, so its own opening brace is the position. A speed of 1e6 is a valid number
    // beyond the limit and gets a pointer, while -1e400 does not fit a double and fails earlier,
    // without one.
    const Case cases[] = {
        {"{\"layers\": []}", "a.json:1:12: a controller needs at least one layer (at /layers)"},
        {"{\"layers\": [{\"name\": \"Base\", \"states\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}]}",
         "a.json:1:65: state 'A' is listed twice in this layer (at /layers/0/states/1/name)"},
        {"{\"layers\": [{\"name\": \"Base\", \"default\": \"Z\", \"states\": [{\"name\": \"A\"}]}]}",
         "a.json:1:41: no state named 'Z' in this layer (at /layers/0/default)"},
        {"{\"parameters\": [{\"name\": \"J\", \"type\": \"trigger\", \"default\": true}], \"layers\": []}",
         "a.json:1:61: a trigger has no default (it starts clear) (at /parameters/0/default)"},
        {"{\"parameters\": [{\"name\": \"J\", \"type\": \"int\"}], \"layers\": []}",
         "a.json:1:39: unknown parameter type 'int' (float, bool, trigger) (at /parameters/0/type)"},
        {"{\"layers\": [{\"name\": \"Base\", \"weight\": 2, \"states\": [{\"name\": \"A\"}]}]}",
         "a.json:1:40: a layer weight lies between 0 and 1 (at /layers/0/weight)"},
        {withTransitions("{\"from\": \"A\", \"to\": \"C\", \"exitTime\": 1}"),
         "a.json:3:39: no state named 'C' in this layer (at /layers/0/transitions/0/to)"},
        {withTransitions("{\"from\": \"A\", \"fromAny\": true, \"to\": \"B\", \"exitTime\": 1}"),
         "a.json:3:28: a transition has either \"from\" or \"fromAny\": true, not both (at /layers/0/transitions/0/from)"},
        {withTransitions("{\"from\": \"A\", \"to\": \"B\"}"),
         "a.json:3:19: a transition needs a condition or an exit time (at /layers/0/transitions/0)"},
        {withTransitions("{\"from\": \"A\", \"to\": \"B\", \"conditions\": [{\"parameter\": \"Go\", \"test\": \"greater\", "
                         "\"value\": 1}]}"),
         "a.json:3:87: test 'greater' does not apply to the bool parameter 'Go' "
         "(at /layers/0/transitions/0/conditions/0/test)"},
        {withTransitions("{\"from\": \"A\", \"to\": \"B\", \"conditions\": [{\"parameter\": \"Run\", \"test\": \"true\"}]}"),
         "a.json:3:73: no parameter named 'Run' (at /layers/0/transitions/0/conditions/0/parameter)"},
        {withTransitions("{\"from\": \"A\", \"to\": \"B\", \"conditions\": [{\"parameter\": \"Hop\", \"test\": \"set\", "
                         "\"value\": 1}]}"),
         "a.json:3:104: only greater and less take a value (at /layers/0/transitions/0/conditions/0/value)"},
        {withTransitions("{\"from\": \"A\", \"to\": \"B\", \"exitTime\": -1}"),
         "a.json:3:56: exit time must not be negative (at /layers/0/transitions/0/exitTime)"},
        {"{\"layers\": [{\"name\": \"Base\", \"states\": [{\"name\": \"A\", \"speed\": 1e6}]}]}",
         "a.json:1:64: speed must be from -100 to 100 (at /layers/0/states/0/speed)"},
        {"{\"layers\": [{\"name\": \"Base\", \"states\": [{\"name\": \"A\", \"speed\": -1e400}]}]}",
         "a.json:1:64: number -1e400 is out of range"},
        {"{\"layers\": [}", "a.json:1:13: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const auto& c : cases) {
        // Shows the text of the failing row, since the rows share the assertions below.
        SCOPED_TRACE(c.text);
        auto r = parseController(c.text, "a.json");
        // Stops the test if a bad text was accepted, because there would be no error to compare.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.expected);
    }
}

// The example in the animator file documentation stays a valid controller.
TEST(AnimControllerFile, TheDocumentedExampleLoads) {
    std::ifstream in(std::string(CR_DOCS_DIR) + "/animator-files.md");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string doc = ss.str();
    // Takes the first json block only, so the complete controller has to be the first one in the
    // document.
    auto start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Moves past the fence and its newline, 8 characters, so that the search for the closing fence
    // does not find the opening one.
    start += 8;
    auto end = doc.find("```", start);
    auto r = parseController(doc.substr(start, end - start), "animator-files.md");
    ASSERT_TRUE(r) << r.error();
    // Ties the test to the example's content: adding or removing a layer in the document means
    // changing this count.
    EXPECT_EQ(r->layers.size(), 2u);
}

}  // namespace
}  // namespace cr::anim
