// Scene files: what a good file builds, and where a bad one is reported (and that it builds nothing).
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cr;
using crtest::Probe;

namespace {

// Fixture for tests that load scene text from memory. The journal is shared by the whole process,
// so it is emptied before each test; otherwise callbacks of an earlier test would turn up in the
// exact comparisons below.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        crtest::registerProbe();
        // Templates named in the scene text, such as templates/coin.json, are looked up under this
        // root, while the scene text itself never touches the disk.
        Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/core"});
        crtest::journal().clear();
    }
    /// Builds and commits; returns the error text, empty on success.
    std::string load(World& w, const std::string& text) {
        // Building and committing are separate steps: a FileError thrown by parse or build leaves
        // this block before commit runs, so nothing staged is handed over. Exceptions of other
        // types pass through and fail the test.
        try {
            // The name given here becomes the prefix of the positions in error texts, as in
            // scene.json:2:42.
            auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(text, "scene.json"));
            auto staged = SceneLoader::build(w, doc);
            SceneLoader::commit(w, staged);
            return {};
        } catch (const FileError& e) {
            return e.what();
        }
    }
};

TEST_F(Loader, BuildsObjectsComponentsReferencesAndTemplates) {
    World w;
    // Object a refers to b before b appears in the text, so a reference has to resolve whatever
    // the order of the objects in the file.
    std::string text = R"({
      "objects": [
        { "id": "a", "name": "A", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "Probe", "label": "a", "other": "b", "numbers": [4, 5], "speed": 2 } ],
          "children": [ { "id": "b", "name": "B", "active": false,
                          "components": [ { "type": "Probe", "enabled": false, "label": "b" } ] } ] },
        { "template": "templates/coin.json", "name": "Coin7", "position": [5, 0, 0], "set": { "Probe": { "value": 7 } } }
      ] })";
    ASSERT_EQ(load(w, text), "");
    SceneObject* a = w.findByPath("A");
    ASSERT_TRUE(a);
    auto* pa = a->getComponent<Probe>();
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 8);
    // A turn of 90 degrees about y brings forward onto the x axis. The tolerance is there because
    // the rotation is worked out in floating point.
    EXPECT_NEAR(a->transform().forward().x, 1, 1e-5);
    EXPECT_EQ(pa->other.get(), w.findByPath("A/B"));
    EXPECT_EQ(pa->numbers, (std::vector<int>{4, 5}));
    EXPECT_FLOAT_EQ(pa->speed, 2);
    auto* pb = w.findByPath("A/B")->getComponent<Probe>();
    EXPECT_FALSE(pb->enabled());
    EXPECT_FALSE(w.findByPath("A/B")->activeSelf());
    SceneObject* coin = w.findByPath("Coin7");
    ASSERT_TRUE(coin);
    // The scene text gives this object only a name, a position and a new Probe value. Tag, label
    // and the Shine child come from the template, so "set" must replace one field and leave its
    // neighbours alone.
    EXPECT_EQ(coin->tag(), "Coins");
    EXPECT_EQ(coin->getComponent<Probe>()->value, 7);
    EXPECT_EQ(coin->getComponent<Probe>()->label, "coin");
    EXPECT_TRUE(w.findByPath("Coin7/Shine"));
    // Fields read back as the probe sees them.
    EXPECT_EQ(readField(*pa, "other"), "A/B");
    EXPECT_EQ(readField(*pa, "numbers"), nlohmann::json({4, 5}));
}

TEST_F(Loader, ErrorsNameTheLineAndColumnAndLoadNothing) {
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\", \"components\": [ {\"type\": \"Nope\"} ]}\n]}",
         "scene.json:2:42: unknown component type \"Nope\""},
        {"{\"objects\": [\n  {\"components\": [ {\"type\": \"Probe\",\n     \"speeed\": 3} ]}\n]}",
         "scene.json:3:6: unknown field \"speeed\" in Probe"},
        {"{\"objects\": [\n  {\"components\": [ {\"type\": \"Probe\", \"value\": \"ten\"} ]}\n]}",
         "scene.json:2:47: expected an integer, found a string"},
        {"{\"objects\": [\n  {\"components\": [ {\"type\": \"Probe\", \"other\": \"ghost\"} ]}\n]}",
         "scene.json:2:47: no object with id \"ghost\" in this file"},
        {"{\"objects\": [ {\"id\": \"x\"},\n {\"id\": \"x\"} ]}", "scene.json:2:9: duplicate id \"x\""},
        {"{\"objects\": [ {\"template\": \"templates/none.json\"} ]}", "scene.json:1:28: missing template \"templates/none.json\""},
        {"{\"objects\": [ {\"position\": [1, 2]} ]}", "scene.json:1:28: expected [x, y, z]"},
        {"{\"objects\": [], \"sky\": 1}", "scene.json:1:17: unknown key \"sky\" in a scene file"},
        {"{\"objects\": [ {\"template\": \"templates/loop.json\"} ]}", "contains itself"},
    };
    for (const Case& c : cases) {
        // A fresh world for each case makes the object count below speak for one file. The journal
        // is not cleared between cases, so it has to stay empty through all of them.
        World w;
        std::string err = load(w, c.text);
        EXPECT_NE(err.find(c.error), std::string::npos) << "got: " << err << "\nwanted: " << c.error;
        EXPECT_EQ(w.objectCount(), 0u) << c.text;
        EXPECT_TRUE(crtest::journal().lines.empty()) << "a callback ran for a file that failed";
    }
}

TEST_F(Loader, TemplatesInstantiateLiveWithCallbacksBeforeReturning) {
    World w;
    TemplateRef tpl;
    tpl.path = "templates/coin.json";
    // The reference is put together by hand: the path is resolved against the asset root, and the
    // parsed document is kept for both calls to instantiate.
    tpl.doc = SceneLoader::loadTemplateDoc(Assets::instance().resolve(tpl.path).string(), tpl.path);
    Ref<SceneObject> c = instantiate(w, tpl, {3, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->transform().position().x, 3);
    // The leading 0 is the frame count, as this world has not ticked yet. No onStart line is
    // expected, because instantiate does not run it.
    EXPECT_EQ(crtest::journal().lines, (std::vector<std::string>{"0 coin onCreate", "0 coin onEnable"}));
    Ref<SceneObject> d = instantiate(w, tpl, {4, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_NE(c.get(), d.get());
    EXPECT_EQ(w.findAllWithTag("Coins").size(), 2u);
}

TEST_F(Loader, UiEventsCallOperationsWithTheirArguments) {
    struct Clicker : Behaviour {
        EventList onClick;
    };
    TypeRegistry::instance().component<Clicker>("Clicker").field("onClick", &Clicker::onClick);
    World w;
    ASSERT_EQ(load(w, R"({"objects": [
        {"id": "t", "name": "T", "components": [ {"type": "Probe"} ]},
        {"name": "Button", "components": [ {"type": "Clicker", "onClick": [
            {"target": "t", "component": "Probe", "op": "Ping"},
            {"target": "t", "component": "Probe", "op": "SetValue", "arg": 9} ]} ]} ]})"), "");
    auto* clicker = w.findByPath("Button")->getComponent<Clicker>();
    invokeEvents(w, clicker->onClick);
    EXPECT_EQ(w.findByPath("T")->getComponent<Probe>()->value, 9);
    EXPECT_EQ(crtest::journal().with("Ping").size(), 1u);
    // An event naming an operation the type lacks is a file error.
    World w2;
    // The operation name is checked against what Probe registered while the file loads, so the
    // mistake shows before any event is fired.
    std::string err = load(w2, R"({"objects": [
        {"id": "t", "components": [ {"type": "Probe"} ]},
        {"components": [ {"type": "Clicker", "onClick": [ {"target": "t", "component": "Probe", "op": "Pong"} ]} ]} ]})");
    EXPECT_NE(err.find("Probe has no operation \"Pong\""), std::string::npos) << err;
}

// An argument the operation could only take as 0 is a file error where it stands.
TEST_F(Loader, AnEventArgumentThatDoesNotFitTheOperationIsAFileError) {
    struct Clicker : Behaviour {
        EventList onClick;
    };
    TypeRegistry::instance().component<Clicker>("Clicker").field("onClick", &Clicker::onClick);
    struct Case { const char* arg; const char* error; };
    // A null error means the file must load. Two limits are at work: 1e39 is beyond what a float
    // can hold (about 3.4e38) and is refused as a number, while 3e9 fits a float but not an int.
    // 2147483648.0 is one past INT32_MAX and fails; -2147483648.0 is exactly INT32_MIN and passes.
    const Case cases[] = {
        {"\"nine\"", "5:76: Probe.SetValue takes an int, not a string \"nine\""},
        {"[1, 2, 3]", "5:76: Probe.SetValue takes an int, not an array"},
        {"2.5", "5:76: Probe.SetValue takes an int, not a number 2.5"},
        {"{\"object\": \"t\"}", "5:76: Probe.SetValue takes an int, not an object"},
        {"3e9", "5:76: Probe.SetValue takes an int, not a number 3000000000.0"},
        {"2147483648.0", "5:76: Probe.SetValue takes an int, not a number 2147483648.0"},
        {"-1e300", "5:76: number -1e+300 is out of range"},
        {"1e39", "5:76: number 1e+39 is out of range"},
        {"9", nullptr},
        {"9.0", nullptr},
        {"-2147483648.0", nullptr},
        {"true", nullptr},
    };
    for (const Case& c : cases) {
        World w;
        // The argument is spliced in as raw JSON, which is why the string case carries its own
        // quotes. The text before it is the same for each case, so it starts at 5:76 every time.
        std::string err = load(w, std::string(R"({"objects": [
        {"id": "t", "name": "T", "components": [ {"type": "Probe"} ]},
        {"name": "Button", "components": [ {"type": "Clicker", "onClick": [
            {"target": "t", "component": "Probe", "op": "Ping"},
            {"target": "t", "component": "Probe", "op": "SetValue", "arg": )") + c.arg + "} ]} ]} ]}");
        if (!c.error) EXPECT_EQ(err, "") << c.arg;
        else EXPECT_NE(err.find(c.error), std::string::npos) << c.arg << ": " << err;
    }
}

// A float that reaches an int operation at run time (a message, a clip event, a slider) is cut
// toward zero and held at the int range; NaN gives 0. Converting it as it is would be undefined.
TEST_F(Loader, AFloatSentToAnIntOperationIsHeldAtTheIntRange) {
    struct Case { float arg; int value; };
    // 2147483520 is the largest float below 2^31 and must come through unchanged. INT32_MAX itself
    // has no exact float, so the values above it test the clamp.
    const Case cases[] = {
        {3e9f, INT32_MAX}, {-3e9f, INT32_MIN}, {3.4e38f, INT32_MAX}, {-3.4e38f, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MAX}, {-std::numeric_limits<float>::infinity(), INT32_MIN},
        {std::nanf(""), 0}, {2147483520.0f, 2147483520}, {-2147483648.0f, INT32_MIN}, {-2.75f, -2}, {9.5f, 9},
    };
    World w;
    ASSERT_EQ(load(w, R"({"objects": [ {"name": "T", "components": [ {"type": "Probe"} ]} ]})"), "");
    SceneObject* t = w.findByPath("T");
    for (const Case& c : cases) {
        // Reset to a number that no case expects, so a message that never arrived cannot pass for
        // a result, least of all for the 0 that NaN gives.
        t->getComponent<Probe>()->value = 12345;
        EXPECT_EQ(t->sendMessage("SetValue", Value(c.arg)), 1) << c.arg;
        EXPECT_EQ(t->getComponent<Probe>()->value, c.value) << c.arg;
    }
}

}  // namespace
