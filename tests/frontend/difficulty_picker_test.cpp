// The rivals' level on the selection screen: the middle one until a level is stored, a tap on a
// button stores its level at once, the next-level button steps round, and a damaged stored value
// shows the nearest level; the chosen button is the lit one.
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "front_world.h"
#include "frontend/difficulty_picker.h"

#include <gtest/gtest.h>

using namespace cr;
using fetest::FrontWorld;

namespace {

// Holds a named button down from the input step of the frames it is set for, as a device would.
struct ButtonDevice : System {
    bool down = false;
    void pollInput(World& world) override { world.input().setButton("Level", down); }
};

struct Picker {
    DifficultyPicker* picker = nullptr;
    std::vector<ui::Image*> images;
};

Picker buildPicker(World& world) {
    Picker p;
    SceneObject& root = world.createObject("Difficulty");
    for (const char* name : {"Easy", "Normal", "Hard"}) {
        SceneObject& b = world.createObject(name, &root.transform());
        p.images.push_back(&b.addComponent<ui::Image>());
    }
    p.picker = &root.addComponent<DifficultyPicker>();
    for (ui::Image* image : p.images) p.picker->buttons.emplace_back(&image->object());
    return p;
}

int lit(const Picker& p) {
    int found = -1;
    for (std::size_t i = 0; i < p.images.size(); ++i)
        if (p.images[i]->colour == p.picker->chosenColour) found = found < 0 ? static_cast<int>(i) : -2;
    return found;
}

TEST(DifficultyPicker, ShowsTheStoredLevelTheMiddleOneWhenNoneIsStored) {
    struct Case { int stored; bool store; int shown; };
    for (const Case c : {Case{0, false, 1}, Case{0, true, 0}, Case{2, true, 2}, Case{9, true, 2}, Case{-4, true, 0}}) {
        FrontWorld w;
        if (c.store) w.store->setInt("Difficulty", c.stored);
        Picker p = buildPicker(w.world);
        w.frames(1);
        EXPECT_EQ(p.picker->level, c.shown) << c.stored;
        EXPECT_EQ(lit(p), c.shown) << "only the chosen button is lit";
        EXPECT_EQ(w.store->hasKey("Difficulty"), c.store) << "showing a level stores nothing";
    }
}

TEST(DifficultyPicker, ATapStoresItsLevelAndTheNextButtonStepsRound) {
    FrontWorld w;
    Picker p = buildPicker(w.world);
    w.frames(1);
    p.picker->SetLevel(2);
    EXPECT_EQ(w.store->getInt("Difficulty", -1), 2);
    EXPECT_EQ(lit(p), 2);
    w.world.destroyNow(p.picker->object());
    w.restart();
    Picker again = buildPicker(w.world);
    w.frames(1);
    EXPECT_EQ(again.picker->level, 2) << "the next visit shows the stored level";
    ButtonDevice pad;
    w.world.addSystem(&pad);
    for (int expected : {0, 1, 2, 0}) {
        pad.down = true;
        w.frames(1);
        pad.down = false;
        w.frames(1);
        EXPECT_EQ(w.store->getInt("Difficulty", -1), expected);
        EXPECT_EQ(lit(again), expected);
    }
    w.world.removeSystem(&pad);
}

}  // namespace
