/*
 * Checks that handles to an object, its component and its transform go empty together when the
 * object is destroyed, and that component handles convert between types and compare.
 */
#include "engine/core/world.h"

#include <gtest/gtest.h>

using namespace cr;

namespace {

struct Thing : Behaviour {};

TEST(Refs, GoNoneWhenTheirObjectIsDestroyedAndSlotsAreReused) {
    World w;
    SceneObject& a = w.createObject("a");
    auto& t = a.addComponent<Thing>();
    Ref<SceneObject> ra(&a);
    Ref<Thing> rt(&t);
    Ref<Transform> rtr(&a.transform());
    EXPECT_TRUE(ra);
    EXPECT_EQ(rt->name(), "a");
    w.destroyNow(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(rtr);
    EXPECT_TRUE(ra == nullptr);
    // Going through an empty handle throws; it does not yield a null pointer.
    EXPECT_THROW(ra->name(), MissingReference);
    // A new object may take the freed slot; the old handle still sees none.
    w.tick(0.02);
    SceneObject& b = w.createObject("b");
    EXPECT_FALSE(ra);
    EXPECT_TRUE(Ref<SceneObject>(&b));
}

TEST(Refs, ComponentHandleConvertsAndCompares) {
    World w;
    auto& t = w.createObject("a").addComponent<Thing>();
    Ref<Behaviour> rb = Ref<Thing>(&t);
    EXPECT_TRUE(rb == Ref<Thing>(&t));
    EXPECT_TRUE(rb.as<Thing>());
    // A cast to a type the component does not have gives an empty handle.
    EXPECT_FALSE(rb.as<Transform>());
    EXPECT_FALSE(Ref<Thing>());
}

}  // namespace
