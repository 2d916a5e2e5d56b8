// The animal selection: every visit starts at the first animal, the arrows keep the choice inside
// the roster, and play and back go where they should with the choice stored.
#include "engine/assets/scene_manager.h"
#include "engine/core/log.h"
#include "front_world.h"
#include "kits/adnet/reward_link.h"
#include "screens.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace cr;
using fetest::FrontWorld;

namespace {

// One world serves all three passes, so a choice left behind by an earlier visit would show. The
// stored values are the first index, a middle one and 7, the last of the default roster of eight,
// and each must read 0 after a single frame.
TEST(AnimalSelect, EveryVisitResetsTheChoiceToTheFirstAnimal) {
    FrontWorld w;
    for (int stored : {0, 5, 7}) {
        w.store->setInt("AnimalNum", stored);
        auto s = fetest::buildSelection(w.world);
        EXPECT_EQ(w.store->getInt("AnimalNum", -1), stored) << "nothing happens before the first-run step";
        w.frames(1);
        EXPECT_EQ(w.store->getInt("AnimalNum", -1), 0);
        EXPECT_EQ(s.select->Animal_index, 0);
        EXPECT_EQ(s.shown(), 0);
        EXPECT_EQ(w.world.time().timeScale, 1.0f);
        // The screen has to go before the next pass builds another in the same world, because a
        // second screen does not take over AnimalSelect::ins while the first lives.
        w.world.destroyNow(*s.root);
    }
}

TEST(AnimalSelect, TheArrowsFollowTheRosterAtEveryIndex) {
    // With eight animals: the left arrow from index 1, the right one while a next animal exists.
    struct Case { int index; bool left; bool right; };
    // The cases hold both ends and their neighbours. At 6 of 8 the right arrow is still on because
    // index 7 exists, and at 7 it is off because 8 would be past the end.
    const Case cases[] = {{0, false, true}, {1, true, true}, {5, true, true}, {6, true, true}, {7, true, false}};
    for (const Case& c : cases) {
        ArrowState a = arrowStateFor(c.index, 8);
        EXPECT_EQ(a.left, c.left) << c.index;
        EXPECT_EQ(a.right, c.right) << c.index;
    }
    // The last index depends on the roster size passed in, not on a fixed eight: 0 of 1 and 2 of 3
    // both have no next animal.
    EXPECT_EQ(arrowStateFor(0, 1).right, false);
    EXPECT_EQ(arrowStateFor(2, 3).right, false);
}

TEST(AnimalSelect, WalkingTheRosterAndBackLeavesNoArrowStale) {
    FrontWorld w;
    auto s = fetest::buildSelection(w.world);
    w.frames(1);
    EXPECT_FALSE(s.left->interactable);
    EXPECT_TRUE(s.right->interactable);
    // Seven presses lead from index 0 to 7. The shown animal, the stored number and both arrows
    // are compared after each one, so an arrow that keeps its state from the previous index fails
    // at that index.
    for (int i = 1; i <= 7; ++i) {
        s.right->invokeClick();
        w.frames(1);
        EXPECT_EQ(s.shown(), i);
        EXPECT_EQ(w.store->getInt("AnimalNum", -1), i);
        EXPECT_TRUE(s.left->interactable);
        EXPECT_EQ(s.right->interactable, i < 7) << i;
    }
    // Back from the last animal: the right arrow is available again at 6, since animal 7 exists.
    s.left->invokeClick();
    w.frames(1);
    EXPECT_EQ(s.select->Animal_index, 6);
    EXPECT_TRUE(s.right->interactable);
    // The first step back was made above, so six more presses lead from 6 down to 0, where the
    // arrows must be as they were at the start.
    for (int i = 5; i >= 0; --i) {
        s.left->invokeClick();
        w.frames(1);
        EXPECT_EQ(s.shown(), i);
    }
    EXPECT_FALSE(s.left->interactable);
    EXPECT_TRUE(s.right->interactable);
}

TEST(AnimalSelect, AnArrowPastTheRosterIsASceneErrorThatChangesNothing) {
    FrontWorld w;
    auto s = fetest::buildSelection(w.world, 3);
    w.frames(1);
    // Clearing the capture here means the message found below can only come from the call under
    // test.
    logCapture().clear();
    // The message goes straight to the method and so passes by the button's interactable flag.
    // From index 0 a step of -1 asks for Animals[-1], which must be refused before the index, the
    // shown animal or the stored number changes.
    s.root->sendMessage("Next_An", -1);  // the left arrow would not allow it
    EXPECT_TRUE(logCapture().contains("MissingReference: Animals[-1] of a roster of 3 in AnimalSelect.Next_An on 'Selection'"))
        << logCapture().lastLines(1).back();
    EXPECT_EQ(s.select->Animal_index, 0);
    EXPECT_EQ(s.shown(), 0);
    EXPECT_EQ(w.store->getInt("AnimalNum", -1), 0);
}

// The choice made by 0, 2 or 7 presses has to be what Play stores, and the three entry build list
// gives it a loading scene to ask for.
TEST(AnimalSelect, PlayStoresTheShownAnimalAndGoesToLoading) {
    struct Case { int presses; };
    for (Case c : {Case{0}, Case{2}, Case{7}}) {
        FrontWorld w;
        w.world.scenes().setBuildList({{0, "Menu", "m.json"}, {1, "Select", "s.json"}, {2, "Loading", "l.json"}});
        auto s = fetest::buildSelection(w.world);
        w.frames(1);
        // The button is hidden by hand so that its state after the loop tells whether a press
        // showed it. With no presses it must stay hidden.
        s.play->setActive(false);
        for (int i = 0; i < c.presses; ++i) s.right->invokeClick();
        EXPECT_EQ(s.play->activeSelf(), c.presses > 0) << "an arrow press shows the play button";
        // The arrows have already stored the right number, so it is overwritten with 99. Only a
        // write made by Play itself can bring it back to the number of presses.
        w.store->setInt("AnimalNum", 99);
        s.select->Play();
        EXPECT_EQ(w.store->getInt("AnimalNum", -1), c.presses) << "pressing play without an arrow races animal 0";
        EXPECT_TRUE(w.world.scenes().hasPending());
    }
}

// The two values differ in the stored case, so a screen that mixed up the music and effects keys
// would fail. With no keys both sources must be at 0.
TEST(AnimalSelect, VolumesAreTheStoredOnesAndSilentWhenNoneIsStored) {
    struct Case { bool stored; float music; float effects; };
    for (Case c : {Case{false, 0, 0}, Case{true, 0.3f, 0.8f}}) {
        FrontWorld w;
        if (c.stored) {
            w.store->setFloat("Music_Value", c.music);
            w.store->setFloat("Volume_Value", c.effects);
        }
        auto s = fetest::buildSelection(w.world);
        w.frames(1);
        EXPECT_FLOAT_EQ(s.music->getVolume(), c.music);
        EXPECT_FLOAT_EQ(s.click->getVolume(), c.effects);
    }
}

TEST(AnimalSelect, TheVideoRewardHoldsAtTheIntRange) {
    FrontWorld w;
    auto s = fetest::buildSelection(w.world);
    // The reward is 500, so INT32_MAX - 499 is the smallest balance that would overflow, by
    // exactly one. All three balances must end at INT32_MAX instead of wrapping to a negative
    // number.
    for (int stored : {INT32_MAX - 499, INT32_MAX - 100, INT32_MAX}) {
        w.store->setInt("allCoins", stored);
        s.select->Cash_Free();
        EXPECT_EQ(w.store->getInt("allCoins", -1), INT32_MAX) << stored;
    }
}

TEST(AnimalSelect, CashFreeAddsExactly500AndTheScreenIsTheLiveOne) {
    FrontWorld w;
    auto s = fetest::buildSelection(w.world);
    EXPECT_EQ(AnimalSelect::ins.get(), s.select);
    EXPECT_EQ(reward_link::screen(), static_cast<RewardScreen*>(s.select));
    s.select->Cash_Free();
    // No balance was stored before this, so the missing key counts as 0 and the result is 500. The
    // default of -1 would show if nothing had been written.
    EXPECT_EQ(w.store->getInt("allCoins", -1), 500);
    w.store->setInt("allCoins", 1234);
    s.select->Cash_Free();
    EXPECT_EQ(w.store->getInt("allCoins", -1), 1734);
    // A second screen while the first lives does not take over; once the first is gone it may.
    auto other = fetest::buildSelection(w.world);
    EXPECT_EQ(AnimalSelect::ins.get(), s.select);
    w.world.destroyNow(*s.root);
    EXPECT_EQ(reward_link::screen(), nullptr);
    // The balance was 1734 and the screen that held the reward link is destroyed, so pay has to
    // add the 500 to the store by itself, giving 2234.
    reward_link::pay(w.world);
    EXPECT_EQ(w.store->getInt("allCoins", -1), 2234) << "with no live screen the grant still pays";
}

}  // namespace
