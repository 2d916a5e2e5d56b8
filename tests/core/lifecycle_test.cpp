// The frame order, seen through a probe behaviour across frames with instantiate, destroy and
// activation changes.
#include "engine/core/log.h"
#include "engine/core/scene_error.h"
#include "probe.h"

#include <gtest/gtest.h>

using namespace cr;
using crtest::journal;
using crtest::Probe;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        crtest::registerProbe();
        journal().clear();
        logCapture().clear();
    }
    Probe& addProbe(World& w, const std::string& label, Transform* parent = nullptr) {
        SceneObject& o = w.createStaging(label);
        if (parent) o.transform().setParent(parent, false);
        auto& p = o.addComponent<Probe>();
        p.label = label;
        staged.push_back(&o);
        return p;
    }
    std::vector<SceneObject*> staged;
};

TEST_F(Lifecycle, FirstFramesRunEveryStepInOrder) {
    World w;
    addProbe(w, "a");
    addProbe(w, "b");
    w.commit(staged);
    // Creation runs per object at commit, in file order.
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"0 a onCreate", "0 a onEnable", "0 b onCreate", "0 b onEnable"}));
    journal().clear();
    w.tick(0.02);
    EXPECT_EQ(journal().lines,
              (std::vector<std::string>{"1 a onStart", "1 b onStart", "1 a onPhysicsStep", "1 b onPhysicsStep", "1 a onFrame",
                                        "1 b onFrame", "1 a onLateFrame", "1 b onLateFrame", "1 a onGuiPass", "1 b onGuiPass"}));
    journal().clear();
    // Half a step: no physics this frame, the rest as before.
    w.tick(0.01);
    EXPECT_TRUE(journal().with("onPhysicsStep").empty());
    EXPECT_EQ(journal().with("onFrame").size(), 2u);
    EXPECT_TRUE(journal().with("onStart").empty());
}

TEST_F(Lifecycle, InstantiateDuringFrameJoinsTheNextPass) {
    World w;
    Probe& a = addProbe(w, "a");
    w.commit(staged);
    w.tick(0.02);
    journal().clear();
    int made = 0;
    a.onFrameHook = [&](Probe& self) {
        if (made++ > 0) return;
        SceneObject& o = self.world().createObject("c");
        auto& c = o.addComponent<Probe>();
        c.label = "c";
        // A message right after creation reaches it before its first frame.
        o.sendMessage("Ping");
    };
    w.tick(0.02);
    // Added to a live object, the probe is created and enabled before addComponent returns (so
    // under its default label), and the message reaches it before its first frame.
    EXPECT_EQ(journal().with("2 p "), (std::vector<std::string>{"2 p onCreate", "2 p onEnable"}));
    EXPECT_EQ(journal().with(" c "), (std::vector<std::string>{"2 c Ping"}));
    journal().clear();
    w.tick(0.02);
    auto c = journal().with(" c ");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "3 c onStart");
    EXPECT_EQ(c[1], "3 c onPhysicsStep");
}

TEST_F(Lifecycle, DestroyAtEndOfFrameNowAndAfterDelay) {
    World w;
    Probe& a = addProbe(w, "a");
    Probe& b = addProbe(w, "b");
    Probe& c = addProbe(w, "c");
    w.commit(staged);
    Ref<SceneObject> ra(&a.object()), rb(&b.object()), rc(&c.object());
    w.tick(0.02);
    journal().clear();
    // a destroys b (end of frame) and c after 0.1 s; b still runs its late step this frame.
    a.onFrameHook = [&](Probe& self) {
        if (self.world().time().frameCount != 2) return;
        self.world().destroy(*rb);
        self.world().destroy(*rc, 0.1f);
    };
    w.tick(0.02);
    EXPECT_EQ(journal().with(" b ").back(), "2 b onDestroy");
    EXPECT_EQ(journal().with("2 b onLateFrame").size(), 1u);
    EXPECT_FALSE(rb);
    EXPECT_TRUE(rc);
    for (int i = 0; i < 4; ++i) w.tick(0.02);
    EXPECT_TRUE(rc) << "0.08 s after the request";
    w.tick(0.02);
    EXPECT_FALSE(rc) << "0.1 s after the request";
    // Destroying your own object now, mid-callback, is safe and skips your later steps.
    journal().clear();
    a.onFrameHook = [&](Probe& self) { self.world().destroyNow(self.object()); };
    w.tick(0.02);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(journal().with("onLateFrame").empty());
    EXPECT_EQ(journal().with("a onDisable").size(), 1u);
    EXPECT_EQ(journal().with("a onDestroy").size(), 1u);
}

TEST_F(Lifecycle, DestroyInsidePassSkipsLaterBehaviours) {
    World w;
    Probe& a = addProbe(w, "a");
    addProbe(w, "b");
    w.commit(staged);
    w.tick(0.02);
    journal().clear();
    a.onFrameHook = [](Probe& self) {
        if (auto* b = self.world().find("b")) self.world().destroyNow(*b);
    };
    w.tick(0.02);
    EXPECT_TRUE(journal().with("b onFrame").empty());
    EXPECT_EQ(journal().with("b onDestroy").size(), 1u);
}

// A behaviour using the frame step alone, and one using no per-frame step at all.
struct FrameOnly : Behaviour {
    std::string label;
    void onFrame() override { journal().add(std::to_string(world().time().frameCount) + " " + label + " onFrame"); }
};
struct Quiet : Behaviour {};

TEST_F(Lifecycle, EachStepCallsOnlyTheBehavioursUsingItInDispatchOrder) {
    World w;
    Probe& a = addProbe(w, "a");
    staged.push_back(&w.createStaging("q1"));
    staged.back()->addComponent<Quiet>();
    SceneObject& fo = w.createStaging("f");
    fo.addComponent<FrameOnly>().label = "f";
    staged.push_back(&fo);
    staged.push_back(&w.createStaging("q2"));
    staged.back()->addComponent<Quiet>();
    addProbe(w, "b");
    w.commit(staged);
    w.tick(0.02);
    EXPECT_EQ(journal().with("onFrame"), (std::vector<std::string>{"1 a onFrame", "1 f onFrame", "1 b onFrame"}));
    // After one frame each step knows who leaves it to the base.
    EXPECT_EQ(w.passListeners(World::Pass::Frame), 3u);
    EXPECT_EQ(w.passListeners(World::Pass::PhysicsStep), 2u);
    EXPECT_EQ(w.passListeners(World::Pass::LateFrame), 2u);
    EXPECT_EQ(w.passListeners(World::Pass::GuiPass), 2u);
    journal().clear();
    // Mid-pass the list stays as it began: f destroyed is skipped, g made joins the next frame,
    // after b.
    a.onFrameHook = [](Probe& self) {
        World& world = self.world();
        if (world.time().frameCount != 2) return;
        if (SceneObject* f = world.find("f")) world.destroyNow(*f);
        world.createObject("g").addComponent<FrameOnly>().label = "g";
    };
    w.tick(0.02);
    w.tick(0.02);
    EXPECT_EQ(journal().with("onFrame"),
              (std::vector<std::string>{"2 a onFrame", "2 b onFrame", "3 a onFrame", "3 b onFrame", "3 g onFrame"}));
    EXPECT_EQ(w.passListeners(World::Pass::Frame), 3u);
    EXPECT_EQ(w.passListeners(World::Pass::LateFrame), 2u);
}

TEST_F(Lifecycle, ActivationAndEnabling) {
    World w;
    Probe& parent = addProbe(w, "parent");
    Probe& child = addProbe(w, "child", &parent.object().transform());
    child.object().setActive(false);
    w.commit(staged);
    // An object created inactive does not run onCreate until it is first activated.
    EXPECT_TRUE(journal().with("child").empty());
    w.tick(0.02);
    journal().clear();
    child.object().setActive(true);
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"1 child onCreate", "1 child onEnable"}));
    journal().clear();
    // Deactivating the parent takes the child out of the hierarchy too.
    parent.object().setActive(false);
    EXPECT_FALSE(child.object().activeInHierarchy());
    EXPECT_TRUE(child.object().activeSelf());
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"1 parent onDisable", "1 child onDisable"}));
    journal().clear();
    w.tick(0.02);
    EXPECT_TRUE(journal().lines.empty());
    parent.object().setActive(true);
    w.tick(0.02);
    // The child starts now (it never had a frame), the parent does not start twice.
    EXPECT_EQ(journal().with("onStart"), (std::vector<std::string>{"3 child onStart"}));
    journal().clear();
    // A switched-off behaviour gets no frame steps but still exists.
    child.setEnabled(false);
    w.tick(0.02);
    EXPECT_EQ(journal().with("child").size(), 1u);  // the onDisable
    child.setEnabled(true);
    EXPECT_EQ(journal().with("child onEnable").size(), 1u);
}

TEST_F(Lifecycle, DisabledBehaviourGetsCreateButNotEnable) {
    World w;
    Probe& a = addProbe(w, "a");
    a.setEnabled(false);
    w.commit(staged);
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"0 a onCreate"}));
    w.tick(0.02);
    EXPECT_EQ(journal().lines.size(), 1u);
}

TEST_F(Lifecycle, MissingReferenceEndsOneCallbackAndIsLogged) {
    World w;
    Probe& a = addProbe(w, "Holder");
    Probe& b = addProbe(w, "b");
    w.commit(staged);
    a.object().sendMessage("TouchOther");
    EXPECT_TRUE(logCapture().contains("MissingReference: reference to a SceneObject that is none in Probe.TouchOther on 'Holder'"));
    a.other = &b.object();
    a.object().sendMessage("TouchOther");
    EXPECT_EQ(journal().with("touch b").size(), 1u);
    w.destroyNow(b.object());
    a.onFrameHook = [](Probe& self) { self.TouchOther(); };
    logCapture().clear();
    w.tick(0.02);
    EXPECT_EQ(logCapture().count("in Probe.onFrame on 'Holder'"), 1);
    // The frame went on: the late step still ran.
    EXPECT_EQ(journal().with("Holder onLateFrame").size(), 1u);
}

TEST_F(Lifecycle, EverySceneErrorEndsOnlyItsCallback) {
    struct Case { const char* callback; std::function<void()> fail; const char* logged; };
    const std::vector<int> none;
    const Case cases[] = {
        {"onCreate", [] { throw BadArgument("speed -1 is below 0"); }, "BadArgument: speed -1 is below 0 in Probe.onCreate on 'a'"},
        {"onStart", [&] { (void)checkedAt(none, 2, "numbers"); },
         "IndexOutOfRange: numbers[2] is past the 0 entries the scene gives in Probe.onStart on 'a'"},
        {"onFrame", [] { throw MissingReference("no Rigidbody on 'a'"); },
         "MissingReference: no Rigidbody on 'a' in Probe.onFrame on 'a'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        journal().clear();
        logCapture().clear();
        staged.clear();
        World w;
        Probe& a = addProbe(w, "a");
        addProbe(w, "b");
        const std::string callback = c.callback;
        auto hook = [&](Probe&) { c.fail(); };
        if (callback == "onCreate") a.onCreateHook = hook;
        if (callback == "onStart") a.onStartHook = hook;
        if (callback == "onFrame") a.onFrameHook = hook;
        w.commit(staged);
        w.tick(0.02);
        EXPECT_EQ(logCapture().count(c.logged), 1) << "logged once with its kind";
        // Only that callback ended: a's later steps and b's whole frame ran.
        for (const char* step : {"b onCreate", "b onStart", "b onFrame", "a onLateFrame", "b onLateFrame"})
            EXPECT_EQ(journal().with(step).size(), 1u) << step;
    }
}

struct ShapeLog final : EditorDraw {
    std::vector<std::string> shapes;
    void line(const Vec3&, const Vec3& to, const Colour&) override { shapes.push_back(source() + " line " + std::to_string(to.x)); }
    void wireSphere(const Vec3&, float r, const Colour&) override { shapes.push_back(source() + " wire " + std::to_string(r)); }
    void solidSphere(const Vec3&, float r, const Colour& c) override {
        shapes.push_back(source() + " solid " + std::to_string(r) + " " + std::to_string(c.g));
    }
};

TEST_F(Lifecycle, EditorDrawingAsksRunningBehavioursOnlyAndNamesWhoDraws) {
    World w;
    Probe& a = addProbe(w, "a");
    Probe& off = addProbe(w, "off");
    Probe& hidden = addProbe(w, "hidden");
    Probe& c = addProbe(w, "c");
    w.commit(staged);
    off.setEnabled(false);
    hidden.object().setActive(false);
    a.onEditorDrawHook = [](Probe&, EditorDraw& d) {
        d.line(Vec3{0}, Vec3{1, 0, 0}, Colour{});
        d.wireSphere(Vec3{0}, 2, Colour{});
    };
    c.onEditorDrawHook = [](Probe&, EditorDraw& d) {
        d.solidSphere(Vec3{0}, 0.5f, Colour{0, 0.25f, 0, 1});
        throw IndexOutOfRange("path[3]");  // ends c's drawing only
    };
    journal().clear();
    ShapeLog log;
    w.drawEditor(log);
    EXPECT_EQ(log.shapes, (std::vector<std::string>{"Probe on 'a' line 1.000000", "Probe on 'a' wire 2.000000",
                                                    "Probe on 'c' solid 0.500000 0.250000"}));
    EXPECT_EQ(journal().with("onEditorDraw").size(), 2u) << "not the switched-off one nor the inactive one";
    EXPECT_EQ(logCapture().count("IndexOutOfRange: path[3] in Probe.onEditorDraw on 'c'"), 1);
    EXPECT_EQ(log.source(), "");
    // The frame itself never draws for the editor.
    journal().clear();
    w.tick(0.02);
    EXPECT_TRUE(journal().with("onEditorDraw").empty());
}

TEST_F(Lifecycle, TimeScaleZeroStopsPhysicsButNotFrames) {
    World w;
    addProbe(w, "a");
    w.commit(staged);
    w.time().timeScale = 0;
    for (int i = 0; i < 5; ++i) w.tick(0.02);
    EXPECT_TRUE(journal().with("onPhysicsStep").empty());
    EXPECT_EQ(journal().with("onFrame").size(), 5u);
    EXPECT_DOUBLE_EQ(w.time().time, 0.0);
    EXPECT_NEAR(w.time().unscaledTime, 0.1, 1e-9);
}

TEST_F(Lifecycle, PhysicsAccumulatorAndFrameClamp) {
    World w;
    addProbe(w, "a");
    w.commit(staged);
    // 0.05 s frames: steps 2, 3, 2, 3 ... as the remainder carries over.
    std::vector<std::size_t> perFrame;
    for (int i = 0; i < 4; ++i) {
        journal().clear();
        w.tick(0.05);
        perFrame.push_back(journal().with("onPhysicsStep").size());
    }
    EXPECT_EQ(perFrame, (std::vector<std::size_t>{2, 3, 2, 3}));
    // A 2-second hitch counts as 1/3 s: 16 steps (with the 0.0 carried), not 100.
    journal().clear();
    w.tick(2.0);
    EXPECT_EQ(journal().with("onPhysicsStep").size(), 16u);
    EXPECT_EQ(w.time().physicsSteps, 10u + 16u);
}

TEST_F(Lifecycle, FindByNameTagAndPath) {
    World w;
    Probe& root = addProbe(w, "Canvas");
    Probe& clock = addProbe(w, "Clock", &root.object().transform());
    Probe& mins = addProbe(w, "Minutes", &clock.object().transform());
    mins.object().setTag("Trigs");
    clock.object().setActive(false);
    w.commit(staged);
    EXPECT_EQ(w.findByPath("Canvas/Clock/Minutes"), &mins.object());
    EXPECT_EQ(w.findByPath("Canvas/Nope"), nullptr);
    // Finding by name or tag sees active objects only.
    EXPECT_EQ(w.find("Minutes"), nullptr);
    EXPECT_EQ(w.findWithTag("Trigs"), nullptr);
    clock.object().setActive(true);
    EXPECT_EQ(w.find("Minutes"), &mins.object());
    EXPECT_EQ(w.findAllWithTag("Trigs").size(), 1u);
    EXPECT_EQ(mins.object().path(), "Canvas/Clock/Minutes");
}

TEST_F(Lifecycle, MessagesWithAndWithoutReceiver) {
    World w;
    Probe& a = addProbe(w, "a");
    w.commit(staged);
    EXPECT_EQ(a.object().sendMessage("SetValue", 7), 1);
    EXPECT_EQ(a.value, 7);
    // A float argument converts for an int operation.
    a.object().sendMessage("SetValue", 3.0f);
    EXPECT_EQ(a.value, 3);
    EXPECT_EQ(a.object().sendMessage("NoSuchThing"), 0);
    EXPECT_EQ(logCapture().errorCount(), 0);
    a.object().sendMessage("NoSuchThing", {}, true);
    EXPECT_EQ(logCapture().errorCount(), 1);
}

}  // namespace
