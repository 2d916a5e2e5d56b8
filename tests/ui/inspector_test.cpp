// The F1 inspector: the scene tree, the reflected fields of a component, and edits written back,
// through its model and by clicking its ImGui window headless.
#include "ui_fixture.h"

#include "engine/core/log.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/inspector_model.h"
#include "engine/gui/register_gui.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

// Checks the scene inspector at two levels over one small scene that holds a reflected component.
// The model tests call plain functions that list the tree, read fields, turn values to and from
// text and write edits back, without running a frame. The window tests run whole frames on the
// same kind of scene and ask where a row or field was drawn, so a tick has to come before each
// such question. Both rely on the component's registration, which supplies the field names and
// enum words they look up.
enum class Mood { Calm, Angry };

class Critter : public Behaviour {
public:
    // 2.5 is exact in a float, so it still equals the double 2.5 once the model hands it over as
    // JSON.
    float speed = 2.5f;
    std::string label = "wolf";
    Vec3 home{1, 2, 3};
    Mood mood = Mood::Calm;
    bool hungry = false;
    Ref<SceneObject> friendObj;
    int steps = 7;
};

// Runs for each InspectorWorld, against a registry shared by the whole process, so everything in
// it must bear being registered again.
void registerCritter() {
    registerGuiTypes();
    auto& r = TypeRegistry::instance();
    r.enumeration<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    // The order of these calls is the order in which the model lists the fields: speed is index 0,
    // mood 3 and steps 6. Inserting a field shifts the indices the tests use.
    r.component<Critter>("Critter")
        .field("speed", &Critter::speed)
        .field("label", &Critter::label)
        .field("home", &Critter::home)
        .field("mood", &Critter::mood)
        .field("hungry", &Critter::hungry)
        .field("friendObj", &Critter::friendObj)
        .privateField("steps", &Critter::steps);
}

// The host has to stay the first member: members are initialised in declaration order, and the
// references below are bound to what it owns.
struct InspectorWorld {
    cr::test::WorldHost host{{.systems = cr::test::kHostInput | cr::test::kHostGui}};
    World& world = host.world();
    cr::test::HostInput& device = host.input();
    GuiSystem& gui = host.gui();
    SceneObject* meadow = nullptr;
    SceneObject* wolf = nullptr;
    SceneObject* tail = nullptr;
    Critter* critter = nullptr;
    // Builds Meadow > Wolf > Tail, with Tail switched off, and a second root, Sky. No frame is run
    // here, so a window test must tick before anything is on screen.
    InspectorWorld() {
        registerCritter();
        meadow = &world.createObject("Meadow");
        wolf = &world.createObject("Wolf", &meadow->transform());
        tail = &world.createObject("Tail", &wolf->transform());
        tail->setActive(false);
        world.createObject("Sky");
        critter = &wolf->addComponent<Critter>();
    }
    void frame(Vec2 p, bool held) {
        world.input().setPointer(p, held);
        world.tick(1.0 / 60);
    }
    // Input is seen once a frame, so hovering, pressing and releasing each get their own tick.
    // Ending with the pointer up lets the next click begin with a fresh press.
    void click(const Rect& r) {
        const Vec2 c = r.centre();
        frame(c, false);
        frame(c, true);
        frame(c, false);
    }
};

TEST(InspectorModel, TreeIsDepthFirstWithActivity) {
    InspectorWorld iw;
    auto rows = inspectorTree(iw.world);
    ASSERT_EQ(rows.size(), 4u);
    struct Want { const char* name; int depth; bool active; bool children; };
    // Depth counts ancestors. Wolf counts as having children although its only child is inactive,
    // and an inactive object keeps its row.
    const Want want[] = {{"Meadow", 0, true, true}, {"Wolf", 1, true, true}, {"Tail", 2, false, false}, {"Sky", 0, true, false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, want[i].name);
        EXPECT_EQ(rows[i].depth, want[i].depth) << want[i].name;
        EXPECT_EQ(rows[i].activeInHierarchy, want[i].active) << want[i].name;
        EXPECT_EQ(rows[i].hasChildren, want[i].children) << want[i].name;
    }
}

TEST(InspectorModel, FieldsReadAndEditsFollowFileRules) {
    InspectorWorld iw;
    auto fields = inspectorFields(*iw.critter);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[0].name, "speed");
    EXPECT_EQ(fields[0].value, 2.5);
    EXPECT_EQ(fields[3].value, "Calm");
    EXPECT_EQ(fields[3].detail, "Mood");
    // Registered with privateField: it is listed like the others but can't be edited.
    EXPECT_FALSE(fields[6].editable);

    struct Case { const char* field; nlohmann::json value; const char* error; };
    // An empty error means the edit was written. The last three are refused for different reasons:
    // a string is not coerced to a bool, working state is closed even to a value of the right
    // type, and an unknown name is reported. For friendObj the text names a scene object.
    const Case cases[] = {
        {"speed", 4.0, ""},
        {"label", "fox", ""},
        {"home", {4, 5, 6}, ""},
        {"mood", "Angry", ""},
        {"friendObj", "Sky", ""},
        {"hungry", "yes", "expected true or false, found a string"},
        {"steps", 3, "field \"steps\" is working state"},
        {"nope", 1, "no field nope"},
    };
    for (const Case& c : cases) EXPECT_EQ(inspectorEdit(*iw.critter, c.field, c.value), c.error) << c.field;
    EXPECT_EQ(iw.critter->speed, 4.0f);
    EXPECT_EQ(iw.critter->label, "fox");
    EXPECT_EQ(iw.critter->home, Vec3(4, 5, 6));
    EXPECT_EQ(iw.critter->mood, Mood::Angry);
    EXPECT_EQ(iw.critter->friendObj.get(), iw.world.findByPath("Sky"));
    // The refused edits must leave their fields as they were, not half written.
    EXPECT_FALSE(iw.critter->hungry);
    EXPECT_EQ(iw.critter->steps, 7);
}

// The fields are made by hand, so this needs neither a world nor a registered type.
TEST(InspectorModel, TextRoundTrip) {
    InspectorField name{"label", FieldKind::String, "", true, "wolf"};
    InspectorField mood{"mood", FieldKind::Enum, "Mood", true, "Calm"};
    InspectorField list{"numbers", FieldKind::Array, "Int", true, {1, 2}};
    EXPECT_EQ(inspectorText(name), "wolf");
    EXPECT_EQ(inspectorText(list), "[1,2]");
    nlohmann::json v;
    EXPECT_EQ(inspectorParse(name, "a b", v), "");
    EXPECT_EQ(v, "a b");
    // Digits typed into an enum field come back as a number, not as the text "1".
    EXPECT_EQ(inspectorParse(mood, "1", v), "");
    EXPECT_EQ(v, 1);
    // Twenty nines are more than 64 bits can hold (about 1.8e19 unsigned), so the input stays text
    // instead of wrapping round to some other number.
    EXPECT_EQ(inspectorParse(mood, "99999999999999999999", v), "");
    EXPECT_EQ(v, "99999999999999999999");
    EXPECT_EQ(inspectorParse(list, "[3, 4]", v), "");
    EXPECT_EQ(v, nlohmann::json({3, 4}));
    EXPECT_EQ(inspectorParse(list, "[3,", v), "not a value: [3,");
}

TEST(InspectorWindow, F1TogglesAndClicksSelectAndEdit) {
    InspectorWorld iw;
    iw.world.tick(1.0 / 60);
    EXPECT_FALSE(iw.gui.inspector().visible());
    iw.device.next([](Input& in) { in.setKey("f1", true); });
    iw.world.tick(1.0 / 60);
    EXPECT_TRUE(iw.gui.inspector().visible());
    // The release must not toggle the window again, and without it the F1 press at the end would
    // not be a new one.
    iw.device.next([](Input& in) { in.setKey("f1", false); });
    iw.world.tick(1.0 / 60);
    EXPECT_TRUE(iw.gui.inspector().visible());

    // The roots show; Wolf is inside the closed Meadow node. Open it by its arrow, then pick Wolf.
    std::optional<Rect> meadow = iw.gui.inspector().rowRect(*iw.meadow);
    ASSERT_TRUE(meadow);
    EXPECT_FALSE(iw.gui.inspector().rowRect(*iw.wolf));
    // The strip is 14 wide, so its centre is 7 pixels from the row's left edge, on the arrow. The
    // middle of the row selects instead, as the click on Wolf does below.
    iw.click(Rect(meadow->x, meadow->y, 14, meadow->height));
    std::optional<Rect> wolf = iw.gui.inspector().rowRect(*iw.wolf);
    ASSERT_TRUE(wolf);
    iw.click(*wolf);
    EXPECT_EQ(iw.gui.inspector().selected(), iw.wolf);
    // Draws a frame with Wolf selected, so that its fields have rectangles to ask for.
    iw.world.tick(1.0 / 60);

    // A click on a field's checkbox writes the field.
    std::optional<Rect> hungry = iw.gui.inspector().fieldRect("Critter.hungry");
    ASSERT_TRUE(hungry);
    // A square as high as the row puts the click on the box at its left end, not in the middle of
    // a wide row.
    iw.click(Rect(hungry->x, hungry->y, hungry->height, hungry->height));
    EXPECT_TRUE(iw.critter->hungry);
    // And the object's own switch.
    std::optional<Rect> active = iw.gui.inspector().fieldRect("active");
    ASSERT_TRUE(active);
    iw.click(*active);
    EXPECT_FALSE(iw.wolf->activeSelf());
    EXPECT_EQ(iw.gui.inspector().lastError(), "");

    // F1 again closes it.
    iw.device.next([](Input& in) { in.setKey("f1", true); });
    iw.world.tick(1.0 / 60);
    EXPECT_FALSE(iw.gui.inspector().visible());
}

TEST(InspectorWindow, DrawsEveryKindOfField) {
    InspectorWorld iw;
    // A UI element carries vectors, colours, enums, pictures and event lists.
    SceneObject& canvas = iw.world.createObject("Canvas");
    canvas.addComponent<ui::Canvas>();
    SceneObject& b = iw.world.createObject("Button", &canvas.transform());
    b.addComponent<ui::RectTransform>();
    b.addComponent<ui::Image>();
    b.addComponent<ui::Button>();
    b.addComponent<ui::Slider>();
    iw.gui.inspector().setVisible(true);
    // The button is selected last, so the rectangles checked afterwards are those of its
    // components.
    for (SceneObject* o : {iw.wolf, &b}) {
        iw.gui.inspector().select(o);
        iw.world.tick(1.0 / 60);
        iw.world.tick(1.0 / 60);
    }
    for (const char* key : {"RectTransform.anchorMin", "Image.colour", "Image.sprite", "Image.fillMethod", "Button.onClick",
                            "Slider.value", "Transform.localPosition"})
        EXPECT_TRUE(iw.gui.inspector().fieldRect(key)) << key;
    // The selected object going away empties the selection; drawing goes on.
    iw.world.destroy(b);
    iw.world.tick(1.0 / 60);
    iw.world.tick(1.0 / 60);
    // Must be null and not a stale pointer, since the object it named has been destroyed.
    EXPECT_EQ(iw.gui.inspector().selected(), nullptr);
}

}  // namespace
