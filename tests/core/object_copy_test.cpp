// Copying a live object: the subtree, components and field values come along; references into the
// original point into the copy, references outside stay; the copy lives on its own.
#include "engine/core/log.h"
#include "engine/core/object_copy.h"
#include "probe.h"

#include <gtest/gtest.h>

using namespace cr;
using crtest::journal;
using crtest::Probe;

namespace {

// The test framework builds a new fixture for each test, so the world starts empty. The journal
// and the captured log outlive it and have to be cleared by hand.
class ObjectCopy : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        crtest::registerProbe();
        journal().clear();
        logCapture().clear();
    }
    // The label equals the object's name, which tells probes apart in the journal. A copy takes
    // the label along and therefore logs under the same name as its original.
    Probe& probe(const std::string& name, Transform* parent = nullptr) {
        SceneObject& o = w.createObject(name, parent);
        auto& p = o.addComponent<Probe>();
        p.label = name;
        return p;
    }
    World w;
};

TEST_F(ObjectCopy, ReferencesInsidePointIntoTheCopyAndOutsideStay) {
    Probe& sun = probe("Sun");
    Probe& cart = probe("Cart");
    Probe& wheel = probe("Wheel", &cart.transform());
    // Axle carries no Probe; the copy is reached through the transform tree and through the event
    // argument set below.
    SceneObject& axle = w.createObject("Axle", &wheel.transform());
    cart.object().setTag("Player");
    cart.object().setLayer(8);
    cart.transform().setPosition({3, 0, 4});
    wheel.transform().setLocalPosition({1, 0, 0});
    axle.setActive(false);
    cart.value = 7;
    cart.numbers = {1, 2, 3};
    cart.other = &wheel.object();   // inside: follows into the copy
    cart.buddy = wheel.ref<Probe>();
    wheel.other = &sun.object();    // outside: stays
    wheel.buddy = sun.ref<Probe>();
    // The event holds two references into the subtree, its target and its argument, and both have
    // to be redirected to the copy.
    cart.events.push_back({Ref<SceneObject>(&wheel.object()), "Probe", "Ping", Value(Ref<SceneObject>(&axle)), false});
    wheel.setEnabled(false);
    cart.hits = 5;

    // Setting up the originals ran callbacks too. Clearing here, after the last change to them,
    // leaves only the copy's lines for the exact comparison.
    journal().clear();
    Ref<SceneObject> copy = instantiateCopy(w, cart.object(), Vec3{10, 0, 0});
    ASSERT_TRUE(copy);
    // Live at once, like a template: onCreate and onEnable ran (not for the switched-off wheel's
    // onEnable), onStart waits for the next frame.
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"0 Cart onCreate", "0 Cart onEnable", "0 Wheel onCreate"}));

    EXPECT_EQ(copy->name(), "Cart");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->transform().position(), (Vec3{10, 0, 0}));
    ASSERT_EQ(copy->transform().childCount(), 1);
    SceneObject& wheelCopy = copy->transform().child(0)->object();
    ASSERT_EQ(wheelCopy.transform().childCount(), 1);
    SceneObject& axleCopy = wheelCopy.transform().child(0)->object();
    // The position passed in moves only the root. The wheel keeps its local offset of (1, 0, 0),
    // so it lands at 10 + 1 = 11.
    EXPECT_EQ(wheelCopy.transform().position(), (Vec3{11, 0, 0}));
    EXPECT_FALSE(axleCopy.activeSelf());

    Probe& c = copy->require<Probe>();
    Probe& wc = wheelCopy.require<Probe>();
    EXPECT_EQ(c.value, 7);
    EXPECT_EQ(c.numbers, (std::vector<int>{1, 2, 3}));
    // The original has 5 here. The field is registered with privateField, and the copy keeps the
    // member's default instead.
    EXPECT_EQ(c.hits, 0) << "working state starts fresh";
    EXPECT_FALSE(wc.enabled());
    EXPECT_EQ(c.other.get(), &wheelCopy);
    EXPECT_EQ(c.buddy.get(), &wc);
    EXPECT_EQ(wc.other.get(), &sun.object());
    EXPECT_EQ(wc.buddy.get(), &sun);
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_EQ(c.events[0].target.get(), &wheelCopy);
    // std::get throws unless the argument still holds an object reference, so this line checks its
    // kind as well as its target.
    EXPECT_EQ(std::get<Ref<SceneObject>>(c.events[0].arg).get(), &axleCopy);
    // The original is untouched.
    EXPECT_EQ(cart.other.get(), &wheel.object());
    EXPECT_EQ(cart.events[0].target.get(), &wheel.object());
}

TEST_F(ObjectCopy, TheCopyIsIndependentOfItsOriginal) {
    Probe& cart = probe("Cart");
    probe("Wheel", &cart.transform());
    cart.numbers = {1};
    Ref<SceneObject> copy = instantiateCopy(w, cart.object());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().position(), cart.transform().position()) << "the original's pose by default";
    Probe& c = copy->require<Probe>();
    c.numbers.push_back(2);
    c.value = 9;
    copy->transform().setPosition({0, 5, 0});
    EXPECT_EQ(cart.numbers, (std::vector<int>{1}));
    EXPECT_EQ(cart.value, 0);
    EXPECT_EQ(cart.transform().position(), (Vec3{0}));

    Ref<SceneObject> wheelCopy(&copy->transform().child(0)->object());
    w.destroyNow(cart.object());
    w.tick(0.02);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(wheelCopy);
    // Original and copy share the label "Cart", so a single line in this tick means that just one
    // of them ran. With the original still running there would be two.
    EXPECT_EQ(journal().with("Cart onFrame").size(), 1u) << "the copy runs on without its original";

    // A destroyed original cannot be copied.
    Probe& gone = probe("Gone");
    SceneObject& goneObject = gone.object();
    w.destroyNow(goneObject);
    EXPECT_FALSE(instantiateCopy(w, goneObject));
    EXPECT_TRUE(logCapture().contains("'Gone' is not a live object"));
}

}  // namespace
