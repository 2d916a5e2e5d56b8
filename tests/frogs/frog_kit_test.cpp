// The frog kit in a world: the selector hands the controls and the camera from frog to frog and
// tunes their jumps; the tongue eats the nearest fly in reach; the water keeps frogs swimming.
#include "engine/anim/animator_component.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "frog_json.h"
#include "frog_world.h"
#include "frogs/frog_camera_script.h"
#include "frogs/frog_character2.h"
#include "frogs/frog_user_controller.h"
#include "frogs/frog_user_controller2.h"
#include "frogs/frog_user_controller3.h"
#include "kits/frog/frog_character3.h"
#include "kits/frog/frog_fly.h"
#include "kits/frog/frog_selector.h"
#include "kits/frog/frog_tongue.h"
#include "kits/frog/swim_water.h"

#include <gtest/gtest.h>

using namespace cr;
using namespace frogtest;

namespace {

// Ids tie the scene together, while the tests look objects up by name. simpleFrog writes an id
// equal to its name; physicalFrog writes none, so insert(1, ...) slips one in just after the
// opening brace. The selector's frogs, viewpoints and jumpSpeeds are parallel lists: entry 1 of
// each belongs to the physical frog.
std::string threeFrogs() {
    return "[" + floorJson() + "," + simpleFrog("simple", {-3, 0, 0}, R"(,{"type": "FrogUserController"})") + "," +
           R"({"id": "vs", "name": "ViewSimple", "position": [-3, 2, -3]},)" +
           physicalFrog("Physical", "FrogCharacter2", {0, 0.01f, 0}, Vec3(0), R"(,{"type": "FrogUserController2"})").insert(1, R"("id": "physical", )") + "," +
           R"({"id": "vp", "name": "ViewPhysical", "position": [0, 2, -3]},)" +
           physicalFrog("Hopper", "FrogCharacter3", {3, 0.01f, 0}, Vec3(0), R"(,{"type": "FrogUserController3"})").insert(1, R"("id": "hopper", )") + "," +
           R"({"id": "vh", "name": "ViewHopper", "position": [3, 2, -3]},
              {"id": "cam", "name": "Camera", "components": [{"type": "FrogCameraScript", "target": "vs"}]},
              {"name": "Selector", "components": [{"type": "FrogSelector", "frogs": ["simple", "physical", "hopper"],
                "viewpoints": ["vs", "vp", "vh"], "followCamera": "cam", "jumpSpeeds": [0, 0.8, 0.6]}]}])";
}

TEST(FrogSelector, DrivesOneFrogAtATimeAndPointsTheCameraAtItsViewpoint) {
    FrogWorld w;
    w.load(threeFrogs());
    // The stick is held forward on every frame, so whichever frog has the controls gets Forward 1.
    // Each Switch press lasts a single frame.
    w.input().everyFrame([](Input& in, std::uint64_t frame) {
        in.setAxisOverride("Vertical", 1);
        in.setButton("Switch", frame == 10 || frame == 20 || frame == 30);
    });
    auto& selector = w.get<frogkit::FrogSelector>("Selector");
    auto& camera = w.get<frogs::FrogCameraScript>("Camera");
    struct Expect { int frames; int selected; const char* view; };
    // The frame counts add up to 5, 15, 25 and 35, so each check falls five frames from the
    // nearest press. The third press wraps the selection from 2 back to 0.
    const Expect steps[] = {{5, 0, "ViewSimple"}, {10, 1, "ViewPhysical"}, {10, 2, "ViewHopper"}, {10, 0, "ViewSimple"}};
    for (const Expect& e : steps) {
        w.frames(e.frames);
        EXPECT_EQ(selector.selected, e.selected);
        EXPECT_EQ(camera.target->name(), e.view);
        EXPECT_EQ(w.get<frogs::FrogUserController>("simple").enabled(), e.selected == 0);
        EXPECT_EQ(w.get<frogs::FrogUserController2>("Physical").enabled(), e.selected == 1);
        EXPECT_EQ(w.get<frogs::FrogUserController3>("Hopper").enabled(), e.selected == 2);
    }
    // Let go of, a frog stands still instead of hopping on with the stick it had.
    EXPECT_EQ(w.get<Animator>("Physical").getFloat("Forward"), 0);
    EXPECT_EQ(w.get<Animator>("Hopper").getFloat("Forward"), 0);
    EXPECT_EQ(w.get<Animator>("simple").getFloat("Forward"), 1);
    // The jump speeds were handed out at the start; 0 left the simple frog's alone.
    EXPECT_FLOAT_EQ(w.get<frogs::FrogCharacter2>("Physical").jumpSpeed, 0.8f);
    EXPECT_FLOAT_EQ(w.get<frogkit::FrogCharacter3>("Hopper").jumpSpeed, 0.6f);
    // With three frogs the valid indices are 0 to 2.
    selector.Select(7);
    EXPECT_EQ(selector.selected, 0) << "an index out of range is ignored";
}

TEST(FrogTongue, EatsTheNearestFlyInFrontWithinReach) {
    FrogWorld w;
    // %s and %p are replaced by hand in a copy, not by a printf call, so the one template serves
    // every fly.
    const std::string fly = R"({"name": "%s", "tag": "Fly", "position": %p,
        "components": [{"type": "FrogFly", "radius": 0, "bob": 0}], "children": [{"name": "Body"}]})";
    auto flyAt = [&](const std::string& name, const Vec3& p) {
        std::string s = fly;
        s.replace(s.find("%s"), 2, name);
        s.replace(s.find("%p"), 2, vec(p));
        return s;
    };
    // From the mouth at (0, 0.3, 0.5), Nearer is about 0.32 away, Near 0.54 and Far 1.5, past the
    // reach of 1.2. Behind is only 0.7 away, so distance would allow it and its direction alone
    // rules it out.
    w.load("[" + simpleFrog("frog", {0, 0, 0}, R"(,{"type": "FrogTongue", "mouth": [0, 0.3, 0.5], "reach": 1.2})") + "," +
           flyAt("Behind", {0, 0.3f, -0.2f}) + "," + flyAt("Far", {0, 0.3f, 2.0f}) + "," + flyAt("Near", {0.2f, 0.3f, 1.0f}) + "," +
           flyAt("Nearer", {0, 0.4f, 0.8f}) + "]");
    w.frames(1);
    auto& tongue = w.get<frogkit::FrogTongue>("frog");
    tongue.TongueOut();
    EXPECT_EQ(tongue.eaten, 1);
    EXPECT_TRUE(w.get<frogkit::FrogFly>("Nearer").hidden);
    EXPECT_FALSE(w.at("Nearer/Body").activeSelf()) << "an eaten fly vanishes";
    EXPECT_FALSE(w.get<frogkit::FrogFly>("Near").hidden);
    tongue.TongueOut();
    EXPECT_TRUE(w.get<frogkit::FrogFly>("Near").hidden);
    // Neither remaining fly can be eaten, so this call must leave the count alone.
    tongue.TongueOut();
    EXPECT_EQ(tongue.eaten, 2) << "the far one is out of reach and the one behind is not in front";
    EXPECT_FALSE(w.get<frogkit::FrogFly>("Behind").hidden);
    // 6 / 0.02 is 300 frames; the two extra carry the clock to 6.04 seconds, so rounding in the
    // summed steps cannot leave it just short.
    w.frames(int(6 / 0.02f) + 2);
    EXPECT_FALSE(w.get<frogkit::FrogFly>("Nearer").hidden) << "back after its respawn time";
    EXPECT_TRUE(w.at("Nearer/Body").activeSelf());
}

TEST(SwimWater, AFrogInTheWaterIsToldToSwimOnEntryAndEveryStroke) {
    FrogWorld w;
    // The trigger box reaches from -0.5 to 0.5 in height and the frog's box from -0.01 to 0.49, so
    // the frog is in the water from the start. The floor slab overlaps the water too, yet only the
    // frog may end up among the swimmers.
    w.load("[" + floorJson() + "," + physicalFrog("Frog", "FrogCharacter2", {0, 0.01f, 0}) + R"(,
        {"name": "Water", "position": [0, 0, 0], "components": [
          {"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "SwimWater", "strokeSeconds": 1}]}])");
    auto& animator = w.get<Animator>("Frog");
    w.frames(2);
    EXPECT_EQ(animator.currentStateName(), "Swim") << "told on entry";
    auto& water = w.get<frogkit::SwimWater>("Water");
    ASSERT_EQ(water.swimmers.size(), 1u);
    EXPECT_EQ(water.swimmers[0].get(), &w.at("Frog"));
    // 50 frames are one second, a full stroke at strokeSeconds 1.
    w.frames(50);
    EXPECT_EQ(animator.currentStateName(), "Swim") << "and again every stroke while it stays";
}

}  // namespace
