/*
 * Takes the race from intro to result. onStart gives the player the chosen animal and starts
 * Countdown, which ends by raising the instruction panel; ok_inst then sets startGame, and from
 * there onFrame takes time off tm until GameLost. GameWon and GameLost both report through
 * showResult, which needs the clock and coin values stored by ok_inst. Pause and GameLost stop
 * play by setting timeScale to 0; onStart, Resume and restartGame set it back to 1.
 */
#include "race/game_controller.h"

#include "engine/assets/field_codecs.h"
#include "engine/assets/scene_manager.h"
#include "engine/math/math.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "race/ai_waypoint_system.h"
#include "race/player_animator.h"
#include "race/roster.h"

#include <fmt/format.h>

#include <cmath>

namespace race {

using namespace cr;

Ref<GameController> GameController::ins;

void GameController::onCreate() {
    // The first controller keeps the slot, so a second one created while it lives does not replace
    // it.
    if (!ins) ins = this;
}

void GameController::onStart() {
    // A paused or finished race leaves timeScale at 0, and Home and Next load a scene without
    // touching it, so a new race sets its own.
    world().time().timeScale = 1;
    ind = chosenAnimal(world().settings(), Animals.size(), true);
    if (!Animals.empty()) {
        SceneObject& chosen = *Animals.at(static_cast<std::size_t>(ind));
        // The chosen animal changes drivers: the waypoint system must be off before the player's
        // control moves the same object. The other animals stay as the scene has them.
        chosen.require<AIWaypointSystem>().setEnabled(false);
        chosen.require<PlayerAnimatorC>().setEnabled(true);
    }
    Music_Aud->setVolume(world().settings().getFloat("Music_Value", 0));
    Coin_Taken->setVolume(world().settings().getFloat("Volume_Value", 0));
    // The countdown sounds are effects, at the effects volume.
    for (auto* s : {&beep_Aud, &go_Aud, &won_Aud, &lost_Aud})
        if (*s) (*s)->setVolume(world().settings().getFloat("Volume_Value", 0));
    // Looked up by name, so this string has to match the routine entry in describe.
    startRoutine("Countdown");
}

// From a count of 5 the loop makes six passes, 5 down to 0, of 0.8 seconds each. With the 6
// seconds of intro the instruction panel comes up after about 10.8 seconds of waiting.
Routine GameController::Countdown() {
    secondCam->setActive(true);
    co_await waitSeconds(6);
    secondCam->setActive(false);
    MainCam->setActive(true);
    countPanel->setActive(true);
    countText->setActive(true);
    while (count >= 0) {
        countText->require<ui::Text>().text = fmt::format("{}", count);
        // count is a float, so the division keeps its fraction: 4 fills 0.8 and 0 empties the
        // image. The 5 has to match the starting count for the image to begin full.
        fillerImg->require<ui::Image>().fillAmount = count / 5;
        if (count > 0 && beep_Aud) beep_Aud->play();
        if (count <= 0 && go_Aud) go_Aud->play();
        co_await waitSeconds(0.8);
        count -= 1;
    }
    countText->setActive(false);
    countPanel->setActive(false);
    // The race does not start here: startGame stays false until ok_inst.
    instr_Panel->setActive(true);
}

std::pair<std::string, std::string> GameController::clockTexts(float secondsLeft) {
    // 125.7 seconds gives 2 minutes and 5 whole seconds, shown as "02:" and "05".
    int m = saturatingInt(std::floor(secondsLeft / 60));
    int s = saturatingInt(std::floor(secondsLeft - static_cast<float>(m) * 60));
    return {"0" + std::to_string(m) + ":", (s < 10 ? "0" : "") + std::to_string(s)};
}

void GameController::onFrame() {
    if (startGame) tm -= deltaTime();
    // The display is worked out from a clock that cannot be negative: on the frame the clock runs
    // out it may be a few milliseconds below 0, which would otherwise show "0-1:59" for a frame.
    float shown = tm > 0 ? tm : 0;
    mins = saturatingInt(std::floor(shown / 60));
    secs = saturatingInt(std::floor(shown - static_cast<float>(mins) * 60));
    auto [m, s] = clockTexts(shown);
    min_Text->text = m;
    sec_Text->text = s;
    if (tm <= 0) {
        // Set to 0 before GameLost so that the time taken comes out as exactly the limit. With tm
        // held at 0 this branch is taken again on later frames, and GameLost has to bear repeated
        // calls.
        tm = 0;
        GameLost();
    }
    coins_Text->text = std::to_string(world().settings().getInt("allCoins", 0));
}

void GameController::setCanvas(bool on) { mainCanvas->require<ui::Canvas>().setEnabled(on); }

void GameController::ok_inst() {
    instr_Panel->setActive(false);
    setCanvas(true);
    startGame = true;
    // startGame was false until now, so tm is still the full limit. These two values are the
    // baseline for showResult; without them the time taken reads 0.
    timeLimit_ = tm;
    coinsAtStart_ = world().settings().getInt("allCoins", 0);
}

// The texts come in as references to the members themselves, because the win is recognised by the
// address of wonCoins_Text. Passing a copy would count the bonus as picked up coins.
void GameController::showResult(Ref<ui::Text>& timeText, Ref<ui::Text>& coinText) {
    // The first result stands; a later call changes neither text.
    if (resultShown_) return;
    resultShown_ = true;
    float taken = timeLimit_ > 0 ? timeLimit_ - tm : 0;
    if (timeText) {
        int m = static_cast<int>(taken / 60);
        float s = taken - static_cast<float>(m) * 60;
        // 83.456 seconds taken reads "Time 1:23.46"; the width of 5 pads 3.5 to "03.50".
        timeText->text = fmt::format("Time {}:{:05.2f}", m, s);
    }
    if (coinText) {
        // Widened before subtracting so that two ints far apart cannot overflow. Starting at 200
        // and picking up 12, a win stores 1212, and 1212 - 200 - 1000 gives 12 again.
        long long picked = static_cast<long long>(world().settings().getInt("allCoins", 0)) - coinsAtStart_;
        // The win bonus is not a coin picked up on the course.
        if (&coinText == &wonCoins_Text) picked -= 1000;
        // A stored total that hit its ceiling grew by less than the bonus, which can take picked
        // below 0.
        coinText->text = fmt::format("Coins {}", picked < 0 ? 0 : picked);
    }
}

void GameController::GameWon() {
    // Paid before showResult, which takes the same 1000 off again. Each call pays it, so call this
    // once per race. The caller stops the clock and the time scale.
    world().settings().setInt("allCoins", saturatingAdd(world().settings().getInt("allCoins", 0), 1000));
    setCanvas(false);
    wonPanel->setActive(true);
    if (won_Aud) won_Aud->play();
    showResult(wonTime_Text, wonCoins_Text);
}

void GameController::GameLost() {
    setCanvas(false);
    // Read before the panel goes up: it tells the first call from the repeats that onFrame makes,
    // so the sound and the texts come once.
    bool first = !lostPanel->activeSelf();
    lostPanel->setActive(true);
    world().time().timeScale = 0;
    if (first) {
        if (lost_Aud) lost_Aud->play();
        showResult(lostTime_Text, lostCoins_Text);
    }
}

void GameController::Pause() {
    // Once the race is decided its panel is the screen: the Escape key or a lost focus must not
    // lay the pause panel over it.
    if (wonPanel->activeSelf() || lostPanel->activeSelf()) return;
    // Whatever else the race is showing (the countdown, the instructions) goes while the pause
    // panel is up, so the two never stack; Resume brings it back as it was.
    for (Ref<SceneObject>* shown : {&countPanel, &countText, &instr_Panel})
        if (*shown && (*shown)->activeSelf()) {
            (*shown)->setActive(false);
            // Only panels that were up are remembered, so Resume cannot raise one the race has not
            // reached. A second Pause finds them down and adds nothing.
            hiddenByPause_.push_back(*shown);
        }
    pausePanel->setActive(true);
    setCanvas(false);
    world().time().timeScale = 0;
}

void GameController::Resume() {
    world().time().timeScale = 1;
    pausePanel->setActive(false);
    for (Ref<SceneObject>& hidden : hiddenByPause_)
        if (hidden) hidden->setActive(true);
    // Left in place, these entries would bring old panels back at the next Resume.
    hiddenByPause_.clear();
    // Before GO! the race display is not up yet (ok_inst puts it up): turning it on here would lay
    // the stick and the buttons over the intro or the countdown.
    if (startGame) setCanvas(true);
}

void GameController::restartGame() {
    world().time().timeScale = 1;
    world().scenes().load(3);
}

void GameController::Home() { world().scenes().load(0); }
void GameController::Next() { world().scenes().load(1); }
void GameController::exitGame() { world().quit(); }
void GameController::PlayAud() { Coin_Taken->play(); }

// The strings are the names used for lookup, as startRoutine does with "Countdown". The race
// baseline and the panels hidden by Pause are not registered; ok_inst and Pause fill them while
// the race runs.
void GameController::describe(cr::TypeRegistry& registry) {
    registry.component<GameController>("GameController")
        .privateField("count", &GameController::count)
        .field("countText", &GameController::countText)
        .field("pausePanel", &GameController::pausePanel)
        .field("mainCanvas", &GameController::mainCanvas)
        .field("fillerImg", &GameController::fillerImg)
        .field("wonPanel", &GameController::wonPanel)
        .field("lostPanel", &GameController::lostPanel)
        .field("countPanel", &GameController::countPanel)
        .field("instr_Panel", &GameController::instr_Panel)
        .field("secondCam", &GameController::secondCam)
        .field("MainCam", &GameController::MainCam)
        .field("Animals", &GameController::Animals)
        .field("ind", &GameController::ind)
        .field("mins", &GameController::mins)
        .field("secs", &GameController::secs)
        .field("tm", &GameController::tm)
        .field("Coin_Taken", &GameController::Coin_Taken)
        .field("Music_Aud", &GameController::Music_Aud)
        .field("min_Text", &GameController::min_Text)
        .field("sec_Text", &GameController::sec_Text)
        .field("coins_Text", &GameController::coins_Text)
        .field("startGame", &GameController::startGame)
        .field("Lost", &GameController::Lost)
        .field("wonTime_Text", &GameController::wonTime_Text)
        .field("wonCoins_Text", &GameController::wonCoins_Text)
        .field("lostTime_Text", &GameController::lostTime_Text)
        .field("lostCoins_Text", &GameController::lostCoins_Text)
        .field("beep_Aud", &GameController::beep_Aud)
        .field("go_Aud", &GameController::go_Aud)
        .field("won_Aud", &GameController::won_Aud)
        .field("lost_Aud", &GameController::lost_Aud)
        .op("ok_inst", &GameController::ok_inst)
        .op("GameWon", &GameController::GameWon)
        .op("GameLost", &GameController::GameLost)
        .op("Pause", &GameController::Pause)
        .op("Resume", &GameController::Resume)
        .op("restartGame", &GameController::restartGame)
        .op("Home", &GameController::Home)
        .op("Next", &GameController::Next)
        .op("exitGame", &GameController::exitGame)
        .op("PlayAud", &GameController::PlayAud)
        .routine("Countdown", &GameController::Countdown);
}

}  // namespace race
