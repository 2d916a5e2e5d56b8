// Field kinds beyond the plain ones: a nullable record, a layer mask written by layer names, a list
// two fields share, and process-wide statics that a test host resets.
#include "engine/assets/scene_loader.h"
#include "engine/assets/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/object_copy.h"
#include "engine/assets/shared_list.h"
#include "engine/core/statics.h"

#include <gtest/gtest.h>

#include <optional>

using namespace cr;

namespace {

// The default hp of 10 is what a record emplaced at run time must show, while home gives the tests
// a reference to resolve on load and to redirect on copy.
struct Stats {
    int hp = 10;
    Ref<SceneObject> home;
};

// Holds the shared list one level down, so that reaching it takes the dotted path
// "rig.switchView".
struct Rig {
    SharedList<Ref<SceneObject>> switchView;
};

class Sensor : public Behaviour {
public:
    std::optional<Stats> stats;
    LayerMask sees;
    SharedList<Ref<SceneObject>> views;
    Rig rig;
};

// Runs before each test, so one process registers the same types repeatedly. The strings are the
// keys used in the scene texts and by readField and writeField.
void registerSensor() {
    auto& r = TypeRegistry::instance();
    r.record<Stats>("Stats").field("hp", &Stats::hp).field("home", &Stats::home);
    r.record<Rig>("Rig").field("switchView", &Rig::switchView);
    r.component<Sensor>("Sensor")
        .field("stats", &Sensor::stats)
        .field("sees", &Sensor::sees)
        .field("views", &Sensor::views)
        .field("rig", &Sensor::rig);
}

class FieldKinds : public ::testing::Test {
protected:
    // The two layer lambdas mirror each other: name to number, with -1 for an unknown name, and
    // number to name, with an empty one for an unnamed layer. Only 0, 8 and 10 are named, so
    // "Lava" and layer 3 take the fallback branches.
    void SetUp() override {
        installLog(true);
        registerSensor();
        // The shipped names of the layers this test uses.
        setLayerNames({[](std::string_view n) { return n == "Default" ? 0 : n == "Player" ? 8 : n == "Ground" ? 10 : -1; },
                       [](int l) { return std::string(l == 0 ? "Default" : l == 8 ? "Player" : l == 10 ? "Ground" : ""); }});
    }
    // The layer names live outside the fixture, so they are cleared here rather than left for the
    // next test.
    void TearDown() override { setLayerNames({}); }
    std::string load(const std::string& objects) { return load(w, objects); }
    // Gives an empty string on success and the error text on a FileError. The wrapper puts 13
    // characters before the objects, so an error column is 13 more than the column within the
    // argument.
    static std::string load(World& into, const std::string& objects) {
        try {
            auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse("{\"objects\": [" + objects + "]}", "scene.json"));
            // build finishes before commit is entered, so an error thrown while building leaves
            // the world without any of the file's objects.
            SceneLoader::commit(into, SceneLoader::build(into, doc));
            return {};
        } catch (const FileError& e) {
            return e.what();
        }
    }
    // The path must name a loaded object with a Sensor. Tests assert that the load succeeded
    // before they call this, so a failed load stops them first.
    Sensor& sensor(const char* path) { return w.findByPath(path)->require<Sensor>(); }
    World w;
};

TEST_F(FieldKinds, ANullableRecordStartsAsNoneAndIsSetInAFileOrAtRunTime) {
    ASSERT_EQ(load(R"({"id": "a", "name": "A", "components": [{"type": "Sensor"}]},
                     {"name": "B", "components": [{"type": "Sensor", "stats": {"hp": 3, "home": "a"}}]},
                     {"name": "C", "components": [{"type": "Sensor", "stats": null}]})"),
              "");
    EXPECT_FALSE(sensor("A").stats.has_value());
    ASSERT_TRUE(sensor("B").stats.has_value());
    EXPECT_EQ(sensor("B").stats->hp, 3);
    // The file refers to the object by its id "a", while findByPath uses its name "A"; both must
    // lead to the same object.
    EXPECT_EQ(sensor("B").stats->home.get(), w.findByPath("A"));
    EXPECT_FALSE(sensor("C").stats.has_value());
    EXPECT_TRUE(readField(sensor("A"), "stats").is_null());
    EXPECT_EQ(readField(sensor("B"), "stats")["hp"], 3);
    sensor("A").stats.emplace();
    EXPECT_EQ(readField(sensor("A"), "stats")["hp"], 10) << "set at run time: the record's defaults";
    // writeField answers with an error text, so the empty string means success; null turns the
    // record back to none.
    EXPECT_EQ(writeField(sensor("B"), "stats", nullptr), "");
    EXPECT_FALSE(sensor("B").stats.has_value());
    // A copy's nullable record points into the copy.
    sensor("C").stats = Stats{4, Ref<SceneObject>(w.findByPath("C"))};
    Ref<SceneObject> copy = instantiateCopy(w, *w.findByPath("C"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->require<Sensor>().stats->home.get(), copy.get());
}

TEST_F(FieldKinds, LayerMasksAreWrittenByNamesOrNumbers) {
    struct Case { const char* value; std::uint32_t bits; const char* error; };
    // Names set one bit each: Ground is bit 10 and Player bit 8, together 1280. A plain number is
    // the mask itself, so 260 means bits 8 and 2, and -1 sets all 32. Errors are matched as
    // substrings; column 70 is where the value starts, and "Lava" starts 11 characters later, at
    // 81.
    const Case cases[] = {
        {R"(["Ground", "Player"])", (1u << 10) | (1u << 8), ""},
        {R"("Ground")", 1u << 10, ""},
        {R"([])", 0, ""},
        {R"(-1)", 0xFFFFFFFFu, ""},
        {R"(260)", 260, ""},
        {R"(["Ground", "Lava"])", 0, "scene.json:1:81: unknown layer \"Lava\""},
        {R"(1.5)", 0, "scene.json:1:70: a layer mask number is a whole 32-bit number"},
        {R"(true)", 0, "a layer mask is a list of layer names, one name or a number"},
        {R"([8])", 0, "expected a layer name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each row uses the same object name, so a new world keeps the lookup of "S" from finding
        // an earlier row's object.
        World fresh;
        const std::string err =
            load(fresh, std::string(R"({"name": "S", "components": [{"type": "Sensor", "sees": )") + c.value + "}]}");
        // A row with an error text expects no object, so it must leave the loop before the lookup
        // below.
        if (*c.error) {
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
            continue;
        }
        ASSERT_EQ(err, "");
        EXPECT_EQ(fresh.findByPath("S")->require<Sensor>().sees.bits, c.bits);
    }
    LayerMask m{(1u << 10) | 1u};
    // Names come out in rising bit order, with Default for bit 0 before Ground for bit 10.
    EXPECT_EQ(FieldCodec<LayerMask>::save(m), nlohmann::json({"Default", "Ground"}));
    // The 8 is the mask value 1 << 3, not layer number 8, which is Player.
    EXPECT_EQ(FieldCodec<LayerMask>::save(LayerMask{1u << 3}), 8) << "an unnamed layer: the number";
    // Saving a full mask as -1 matches the table row that reads -1 as all bits.
    EXPECT_EQ(FieldCodec<LayerMask>::save(LayerMask::all()), -1);
}

TEST_F(FieldKinds, TwoFieldsShareOneListWhicheverLoadsFirst) {
    // The camera names the vehicle's list before and after the vehicle in file order.
    ASSERT_EQ(load(R"({"id": "early", "name": "Early", "components": [{"type": "Sensor",
                       "views": {"sameAs": "car", "component": "Sensor", "field": "rig.switchView"}}]},
                     {"id": "car", "name": "Car", "components": [{"type": "Sensor", "rig": {"switchView": ["v1", "v2"]}}],
                      "children": [{"id": "v1", "name": "V1"}, {"id": "v2", "name": "V2"}]},
                     {"name": "Late", "components": [{"type": "Sensor",
                       "views": {"sameAs": "car", "component": "Sensor", "field": "rig.switchView"}}]})"),
              "");
    Sensor& car = sensor("Car");
    ASSERT_EQ(sensor("Early").views.size(), 2u);
    // The children v1 and v2 come after the list that names them, so references must resolve once
    // the whole text is known.
    EXPECT_EQ(sensor("Early").views[1].get(), w.findByPath("Car/V2"));
    EXPECT_TRUE(sensor("Late").views.sharesWith(car.rig.switchView));
    // A change through any of them is seen by all.
    car.rig.switchView.items().push_back(Ref<SceneObject>(w.findByPath("Late")));
    EXPECT_EQ(sensor("Early").views.size(), 3u);
    // Late is the third holder: clearing through it must empty the car's list too, which shows one
    // storage rather than equal copies.
    sensor("Late").views.items().clear();
    EXPECT_TRUE(car.rig.switchView.empty());
    // At run time the same: the camera takes the vehicle's list.
    Sensor& early = sensor("Early");
    SharedList<Ref<SceneObject>> own{Ref<SceneObject>(w.findByPath("Car"))};
    early.views.shareWith(own);
    // The car's list was emptied above, so a size of 1 can only come from the new list.
    EXPECT_EQ(early.views.size(), 1u);
    EXPECT_FALSE(early.views.sharesWith(car.rig.switchView));
    // A copied object keeps its own copy of the items.
    Ref<SceneObject> copy = instantiateCopy(w, *w.findByPath("Car"));
    ASSERT_TRUE(copy);
    // Both lists are empty by now, so comparing items would prove nothing; sharesWith compares the
    // storage itself.
    EXPECT_FALSE(copy->require<Sensor>().rig.switchView.sharesWith(car.rig.switchView));
}

TEST_F(FieldKinds, ASharedListThatCannotBeFoundIsAFileError) {
    struct Case { const char* views; const char* error; };
    // Each row breaks a different step of finding the list: the id, the component, a field inside
    // a record, the kind of the field, a path through a field that is no record, and a key that
    // does not belong.
    const Case cases[] = {
        {R"({"sameAs": "nobody", "component": "Sensor", "field": "views"})", "no object with id \"nobody\""},
        {R"({"sameAs": "car", "component": "Camera", "field": "views"})", "object \"car\" has no Camera"},
        {R"({"sameAs": "car", "component": "Sensor", "field": "rig.nothing"})", "Rig has no field \"nothing\""},
        {R"({"sameAs": "car", "component": "Sensor", "field": "sees"})", "field \"sees\" of Sensor is not a shared"},
        {R"({"sameAs": "car", "component": "Sensor", "field": "sees.x"})", "field \"sees\" of Sensor is not a record"},
        {R"({"sameAs": "car", "component": "Sensor", "field": "views", "extra": 1})", "unknown key \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.views);
        World fresh;
        const std::string err = load(fresh, std::string(R"({"id": "car", "name": "Car", "components": [{"type": "Sensor"}]},
                                                    {"name": "Cam", "components": [{"type": "Sensor", "views": )") +
                                     c.views + "}]}");
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // Car itself is sound, so its absence shows that one bad reference holds back the whole
        // file.
        EXPECT_EQ(fresh.findByPath("Car"), nullptr) << "a broken file loads nothing";
    }
    // A list named through a field that itself names another list.
    const std::string err = load(R"({"id": "a", "name": "A", "components": [{"type": "Sensor",
                                     "views": {"sameAs": "b", "component": "Sensor", "field": "views"}}]},
                                   {"id": "b", "name": "B", "components": [{"type": "Sensor",
                                     "views": {"sameAs": "c", "component": "Sensor", "field": "views"}}]},
                                   {"id": "c", "name": "C", "components": [{"type": "Sensor"}]})");
    // a points at b.views, which only points on to c.views. Such a chain is refused instead of
    // followed.
    EXPECT_NE(err.find("name the field that holds the list"), std::string::npos) << err;
}

// Built at namespace scope with 3 as its start value; the test finds it among the registered names
// without adding it there.
ResettableStatic<int> gLaps{"FieldKinds.laps", 3};

TEST_F(FieldKinds, StaticsGoBackToTheirStartValues) {
    bool flag = true;
    // The reset captures a local by reference, so it may only run while this test is active.
    // Adding the same name again at the end replaces it.
    Statics::add("FieldKinds.flag", [&] { flag = false; });
    // Moves the value away from its start, so that reading 3 after the reset proves something.
    gLaps = 9;
    Statics::resetAll();
    EXPECT_EQ(gLaps.get(), 3);
    EXPECT_FALSE(flag);
    const auto names = Statics::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "FieldKinds.laps"), names.end());
    Statics::add("FieldKinds.flag", [] {});  // the flag goes out of scope: no reset refers to it
}

}  // namespace
