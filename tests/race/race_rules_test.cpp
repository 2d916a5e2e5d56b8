// The race rules on a small fixture race: the clock, the countdown, stamina, the finish, slow zones,
// the start-line swap, the coin display and a damaged "AnimalNum".
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "race/ai_waypoint_system.h"
#include "race/coins.h"
#include "race/game_controller.h"
#include "race/player_animator.h"
#include "race_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace cr;
using race::AIWaypointSystem;
using race::GameController;
using race::PlayerAnimatorC;
using racetest::RaceWorld;

namespace {

// The ui::Text is dereferenced unchecked, so the path must name an object that carries one.
std::string text(RaceWorld& r, const std::string& path) { return r.at(path).getComponent<ui::Text>()->text; }

TEST(RaceClock, TextsForTheTimeLeft) {
    struct Case { float t; const char* mins; const char* secs; };
    // Seconds are cut, not rounded: 59.5 gives "59" and 9.99 gives "09". Minutes take a fixed "0"
    // in front whatever their length, so 600 s reads "010:", while seconds take one only below
    // ten.
    const Case cases[] = {{125, "02:", "05"}, {59.5f, "00:", "59"}, {600, "010:", "00"}, {0, "00:", "00"}, {9.99f, "00:", "09"},
                          // A time limit no int holds stays at the top instead of wrapping negative.
                          {3e38f, "02147483647:", "2147483647"}};
    for (const Case& c : cases) {
        auto [m, s] = GameController::clockTexts(c.t);
        EXPECT_EQ(m, c.mins) << c.t;
        EXPECT_EQ(s, c.secs) << c.t;
    }
}

TEST(RaceClock, StandsStillUntilTheInstructionsAreDismissedThenRunsAndPauses) {
    RaceWorld r;
    // Two seconds at 60 frames a second, enough to bring the clock down to 123 if it ran before
    // the instructions are dismissed.
    r.frames(120);
    auto& gc = *r.at("Controller").getComponent<GameController>();
    EXPECT_FLOAT_EQ(gc.tm, 125);
    EXPECT_EQ(text(r, "Canvas/Minutes"), "02:");
    EXPECT_EQ(text(r, "Canvas/Seconds"), "05");
    // Called directly while the intro still plays, which starts the clock without waiting out the
    // intro and the countdown.
    gc.ok_inst();
    EXPECT_TRUE(r.at("Canvas").getComponent<ui::Canvas>()->enabled());
    r.frames(60);
    // Sixty frames take one second off, 125 to 124. The tolerance covers the rounding of sixty
    // small float steps.
    EXPECT_NEAR(gc.tm, 124, 1e-3);
    gc.Pause();
    r.frames(100);
    EXPECT_NEAR(gc.tm, 124, 1e-3) << "a pause freezes the clock";
    EXPECT_TRUE(r.at("Canvas/PausePanel").activeSelf());
    gc.Resume();
    r.frames(60);
    EXPECT_NEAR(gc.tm, 123, 1e-3) << "resume continues from the same value";
}

TEST(RacePause, DuringTheCountdownThePausePanelShowsAloneAndResumeBringsTheCountdownBack) {
    RaceWorld r;
    auto& gc = *r.at("Controller").getComponent<GameController>();
    // 390 frames are 6.5 s: the 6 s intro and about half a second of the first number, which
    // stands for 0.8 s.
    r.frames(6 * 60 + 30);  // into the countdown
    ASSERT_TRUE(r.at("Canvas/CountPanel").activeSelf());
    const float count = gc.count;
    gc.Pause();
    r.frames(120);
    EXPECT_TRUE(r.at("Canvas/PausePanel").activeSelf());
    EXPECT_FALSE(r.at("Canvas/CountPanel").activeSelf()) << "nothing stacks under the pause panel";
    EXPECT_FALSE(r.at("Canvas/Count").activeSelf());
    // Compared exactly, because a paused countdown must not move at all. The 120 frames would
    // otherwise pass two and a half numbers of 48 frames each.
    EXPECT_EQ(gc.count, count);
    gc.Resume();
    EXPECT_FALSE(r.at("Canvas/PausePanel").activeSelf());
    EXPECT_TRUE(r.at("Canvas/CountPanel").activeSelf());
    EXPECT_TRUE(r.at("Canvas/Count").activeSelf());
    EXPECT_FALSE(r.at("Canvas").getComponent<ui::Canvas>()->enabled()) << "the race display waits for the start";
    // The whole countdown takes 6 x 48 = 288 frames, so 360 are enough to finish it from any
    // point.
    r.frames(6 * 60);
    EXPECT_TRUE(r.at("Canvas/Instructions").activeSelf()) << "the countdown ran on to the instructions";
    // The instructions follow the same rule as the countdown: a pause takes down whichever panel
    // is up, and resume has to bring back that one.
    gc.Pause();
    EXPECT_FALSE(r.at("Canvas/Instructions").activeSelf());
    gc.Resume();
    EXPECT_TRUE(r.at("Canvas/Instructions").activeSelf());
}

TEST(RacePause, ARaceThatIsDecidedDoesNotPause) {
    RaceWorld r;
    auto& gc = *r.at("Controller").getComponent<GameController>();
    r.frames(2);
    gc.ok_inst();
    // The loss is declared by hand, so the race is already decided when the pause is asked for.
    gc.GameLost();
    gc.Pause();
    EXPECT_FALSE(r.at("Canvas/PausePanel").activeSelf()) << "the lost panel stays the whole screen";
    EXPECT_TRUE(r.at("Canvas/LostPanel").activeSelf());
}

TEST(RaceCountdown, IntroThenSixValuesThenTheInstructions) {
    RaceWorld r;
    auto& filler = *r.at("Canvas/Filler").getComponent<ui::Image>();
    r.frames(2);
    EXPECT_TRUE(r.at("IntroCam").activeSelf());
    // With the two frames above this makes exactly 360, the last frame of the intro; the cameras
    // change over on the 361st.
    r.frames(6 * 60 - 2);
    EXPECT_FALSE(r.at("RaceCam").activeSelf()) << "the intro lasts 6 s";
    r.frames(1);
    EXPECT_TRUE(r.at("RaceCam").activeSelf());
    EXPECT_FALSE(r.at("IntroCam").activeSelf());
    std::vector<std::string> shown;
    std::vector<float> fills;
    // Each pass samples the number and the ring first and then moves on by 48 frames, 0.8 s, so
    // every sample falls at the start of its number. Advancing before sampling would miss the "5".
    for (int i = 0; i < 6; ++i) {
        shown.push_back(text(r, "Canvas/Count"));
        fills.push_back(filler.fillAmount);
        r.frames(48);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // The fill is the shown number over five: "5" gives 1, "2" gives 0.4 and "0" gives an empty
    // image.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(fills[static_cast<std::size_t>(i)], (5 - i) / 5.0f, 1e-5);
    r.frames(2);
    EXPECT_TRUE(r.at("Canvas/Instructions").activeSelf());
    EXPECT_FALSE(r.at("Canvas/Count").activeSelf());
}

TEST(RaceClock, ATimeLimitOfZeroIsLostAtTheFirstFrame) {
    RaceWorld r;
    auto& gc = *r.at("Controller").getComponent<GameController>();
    // Set before the first frame and without ok_inst, so the loss does not depend on the race
    // having been started.
    gc.tm = 0;
    r.frames(1);
    EXPECT_TRUE(r.at("Canvas/LostPanel").activeSelf());
    EXPECT_EQ(r.world().time().timeScale, 0);
    EXPECT_EQ(r.settings().getInt("allCoins", 0), 0);
}

TEST(PlayerStamina, RisesByATenthPerMatchingRowWhileTheStickMoves) {
    RaceWorld r;
    // The first frame moves the chosen animal under the spawner; before it the path "Spawner/Wolf"
    // does not exist.
    r.frames(1);
    auto& pc = *r.at("Spawner/Wolf").getComponent<PlayerAnimatorC>();
    ASSERT_TRUE(pc.enabled());
    Input& in = r.world().input();
    in.setAxisOverride("Vertical", 1);
    in.setAxisOverride("Horizontal", 0);
    r.frames(10);
    // Ten frames at 0.1 each add 1 to the starting 50.
    EXPECT_NEAR(pc.TotalStamina, 51.0f, 1e-3) << "one row per frame";
    // Backing while turning matches two rows: 0.2 per frame.
    in.setAxisOverride("Vertical", -1);
    in.setAxisOverride("Horizontal", 1);
    r.frames(10);
    // Ten frames at 0.2 each add 2, from 51 to 53.
    EXPECT_NEAR(pc.TotalStamina, 53.0f, 1e-3);
    // Inside the thresholds but not centred: nothing changes.
    in.setAxisOverride("Vertical", 0.1f);
    in.setAxisOverride("Horizontal", 0.1f);
    r.frames(10);
    EXPECT_NEAR(pc.TotalStamina, 53.0f, 1e-3);
    // The bar shows stamina as a fraction of 100, so 53 fills 0.53 of it.
    EXPECT_NEAR(r.at("Canvas/Stamina").getComponent<ui::Image>()->fillAmount, 0.53f, 2e-3);
}

TEST(PlayerStamina, BoostAtZeroRunsOneFastFrameThenSwitchesOff) {
    RaceWorld r;
    r.frames(1);
    auto& pc = *r.at("Spawner/Wolf").getComponent<PlayerAnimatorC>();
    pc.TotalStamina = 0;
    // Boost is switched on with nothing left to spend, the edge case where the speed and the flag
    // disagree for one frame: the frame still runs at maxSpeed and shows the effect, yet ends with
    // the flag cleared. Only the next frame drops to walkSpeed.
    pc.isBoosterActive = true;
    r.world().input().setAxisOverride("Vertical", 1);
    r.frames(1);
    EXPECT_FLOAT_EQ(pc.SpeedPlayer, pc.maxSpeed);
    EXPECT_TRUE(r.at("Canvas/BoostEffect").activeSelf());
    EXPECT_FALSE(pc.isBoosterActive);
    r.frames(1);
    EXPECT_FLOAT_EQ(pc.SpeedPlayer, pc.walkSpeed);
}

TEST(PlayerFinish, AfterARivalShowsTheLostPanelAndPaysNoBonus) {
    struct Case { bool rivalFirst; bool won; int coins; };
    for (Case c : {Case{true, false, 0}, Case{false, true, 1000}}) {
        RaceWorld r;
        r.frames(1);
        auto& gc = *r.at("Controller").getComponent<GameController>();
        auto& pc = *r.at("Spawner/Wolf").getComponent<PlayerAnimatorC>();
        gc.ok_inst();
        // Stands in for a rival reaching the finish, which sets this same flag on the controller.
        gc.Lost = c.rivalFirst;
        // The triggers are handed over in course order, since checkpoints advance one at a time;
        // the fourth, T3, completes the race.
        for (int i = 0; i < 4; ++i) {
            Collider& trig = *r.at("T" + std::to_string(i)).getComponent<Collider>();
            pc.onTriggerEntry(trig);
        }
        EXPECT_EQ(pc.Won, c.won);
        EXPECT_EQ(r.at("Canvas/WonPanel").activeSelf(), c.won);
        EXPECT_EQ(r.at("Canvas/LostPanel").activeSelf(), !c.won);
        EXPECT_EQ(r.settings().getInt("allCoins", 0), c.coins);
        // Both outcomes end alike: the race is no longer running, game time stands still and the
        // last trigger is gone.
        EXPECT_FALSE(gc.startGame);
        EXPECT_EQ(r.world().time().timeScale, 0);
        EXPECT_FALSE(r.at("T3").activeSelf());
    }
}

// A total near the top of the int range stays there: the bonus and a coin never wrap it negative.
TEST(CoinTotals, AWinAndACoinHoldAtTheIntRange) {
    struct Case { int stored; bool win; int expected; };
    // A win adds 1000 and a coin adds 1. INT32_MAX - 10 plus 1000 would overflow and is held at
    // the maximum, while INT32_MAX - 1 plus 1 reaches it exactly. Negative totals are added to as
    // they stand: -5 becomes -4.
    const Case cases[] = {
        {INT32_MAX - 10, true, INT32_MAX}, {INT32_MAX, false, INT32_MAX}, {INT32_MAX - 1, false, INT32_MAX},
        {-5, false, -4}, {INT32_MIN, true, INT32_MIN + 1000},
    };
    for (const Case& c : cases) {
        RaceWorld r;
        r.settings().setInt("allCoins", c.stored);
        r.frames(1);
        auto& gc = *r.at("Controller").getComponent<GameController>();
        auto& pc = *r.at("Spawner/Wolf").getComponent<PlayerAnimatorC>();
        if (c.win) {
            gc.ok_inst();
            for (int i = 0; i < 4; ++i) pc.onTriggerEntry(*r.at("T" + std::to_string(i)).getComponent<Collider>());
        } else {
            // A coin pays without ok_inst, so this branch never starts the race.
            pc.onTriggerEntry(*r.at("Coin").getComponent<Collider>());
        }
        EXPECT_EQ(r.settings().getInt("allCoins", 0), c.expected) << c.stored;
    }
}

TEST(PlayerTriggers, CheckpointsAdvanceOneAtATimeAndCoinsPayOne) {
    RaceWorld r;
    r.frames(1);
    auto& pc = *r.at("Spawner/Wolf").getComponent<PlayerAnimatorC>();
    pc.onTriggerEntry(*r.at("T0").getComponent<Collider>());
    EXPECT_FALSE(r.at("T0").activeSelf());
    EXPECT_TRUE(r.at("T1").activeSelf());
    // The Ref turns false once its object is destroyed, which a plain reference could not report.
    // It has to be taken while the coin still exists.
    Ref<SceneObject> coin(&r.at("Coin"));
    pc.onTriggerEntry(*coin->getComponent<Collider>());
    r.frames(1);
    EXPECT_FALSE(coin) << "the coin is removed";
    EXPECT_EQ(r.settings().getInt("allCoins", 0), 1);
    EXPECT_EQ(text(r, "Canvas/Coins"), "1");
    // A rival's player control is switched off: a checkpoint changes nothing for it.
    auto& fox = *r.at("Fox").getComponent<PlayerAnimatorC>();
    fox.onTriggerEntry(*r.at("T1").getComponent<Collider>());
    // T1 is the player's current checkpoint at this point, so only the fox's disabled control
    // keeps its count at 0 and the trigger active.
    EXPECT_EQ(fox.checkPointNum, 0);
    EXPECT_TRUE(r.at("T1").activeSelf());
}

TEST(RivalSlowZones, LeavingOneOfTwoOverlappingZonesRestoresFullSpeed) {
    RaceWorld r;
    r.frames(1);
    auto& rival = *r.at("Fox").getComponent<AIWaypointSystem>();
    Collider& a = *r.at("SlowA").getComponent<Collider>();
    Collider& b = *r.at("SlowB").getComponent<Collider>();
    rival.onTriggerEntry(a);
    rival.onTriggerEntry(b);
    EXPECT_FLOAT_EQ(rival.speed, 4.8f);
    rival.onTriggerExit(a);
    // The rival is still inside b here. Zones are not counted: one exit is enough to go from 4.8
    // back to the full 7.
    EXPECT_FLOAT_EQ(rival.speed, 7);
    // The finish stops the rival and marks the race lost while the player has not won.
    rival.onTriggerEntry(*r.at("Finish").getComponent<Collider>());
    EXPECT_TRUE(rival.raceComplete);
    EXPECT_TRUE(r.at("Controller").getComponent<GameController>()->Lost);
    // The chosen animal's rival behaviour is off and ignores the zones.
    auto& wolf = *r.at("Spawner/Wolf").getComponent<AIWaypointSystem>();
    EXPECT_FALSE(wolf.enabled());
    wolf.onTriggerEntry(a);
    // The handler is called directly, so the behaviour itself has to respect being disabled;
    // otherwise the speed would fall to 4.8.
    EXPECT_FLOAT_EQ(wolf.speed, 7);
}

TEST(Spawner, SwapsTheChosenAnimalOntoThePlayersStart) {
    for (int chosen : {0, 1}) {
        RaceWorld r("mini_race.json", chosen);
        // Both positions are read before the first frame, because the swap during it overwrites
        // them.
        Vec3 wolfAt = r.at("Wolf").transform().position();
        Vec3 foxAt = r.at("Fox").transform().position();
        r.frames(1);
        // The chosen animal ends up under the spawner and the other stays at the root, so each
        // path depends on the choice.
        SceneObject* wolf = r.world().findByPath(chosen == 0 ? "Spawner/Wolf" : "Wolf");
        SceneObject* fox = r.world().findByPath(chosen == 1 ? "Spawner/Fox" : "Fox");
        ASSERT_TRUE(wolf && fox) << chosen;
        SceneObject& player = chosen == 0 ? *wolf : *fox;
        EXPECT_FALSE(player.getComponent<NavAgent>()->enabled());
        EXPECT_TRUE(player.getComponent<PlayerAnimatorC>()->enabled());
        if (chosen == 0) {
            // The wolf already stands on the player's start, so choosing it leaves its x
            // unchanged.
            EXPECT_NEAR(wolf->transform().position().x, wolfAt.x, 1e-4);
        } else {
            // x and y swap; every rival then lines up at the start depth, whatever the scene says.
            EXPECT_NEAR(fox->transform().position().x, wolfAt.x, 1e-4);
            EXPECT_NEAR(wolf->transform().position().x, foxAt.x, 1e-4);
        }
    }
}

TEST(Roster, AStoredIndexOutsideTheRosterRacesAnimalZeroAndSaysSoOnce) {
    // Emptied before the world is built, so that the count below covers this race's messages
    // alone.
    logCapture().clear();
    RaceWorld r("mini_race.json", 9);
    // The second frame would show a warning that repeats every frame as a count of 2.
    r.frames(2);
    EXPECT_TRUE(r.at("Spawner/Wolf").getComponent<PlayerAnimatorC>()->enabled());
    EXPECT_EQ(logCapture().count("outside the roster"), 1);
}

TEST(CoinDisplay, ShowsTheStoredTotalEveryFrame) {
    RaceWorld r;
    auto& coins = r.at("Canvas/Coins");
    auto& display = coins.addComponent<race::Coins>();
    // The component is added at run time, so its text reference has to be set by hand before the
    // first frame.
    display.coinText = coins.getComponent<ui::Text>();
    r.frames(1);
    EXPECT_EQ(text(r, "Canvas/Coins"), "0");
    // The total changes behind the display's back, so showing 1512 one frame later proves that it
    // reads the store again instead of keeping its first value.
    r.settings().setInt("allCoins", 1512);
    r.frames(1);
    EXPECT_EQ(text(r, "Canvas/Coins"), "1512");
}

}  // namespace
