#pragma once
// Runs the race screen as a whole: turns the chosen animal into the player's, plays the intro and the
// countdown, starts the clock from the instruction panel, keeps the clock and coins on the display,
// and shows the won, lost and pause panels. It owns the race screen's buttons.
#include "engine/audio/audio_source.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class GameController : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// The live controller of the race screen; none once its scene is unloaded.
    static cr::Ref<GameController> ins;

    float count = 5;  // working state: the countdown value
    cr::Ref<cr::SceneObject> countText;
    cr::Ref<cr::SceneObject> pausePanel;
    cr::Ref<cr::SceneObject> mainCanvas;
    cr::Ref<cr::SceneObject> fillerImg;
    cr::Ref<cr::SceneObject> wonPanel;
    cr::Ref<cr::SceneObject> lostPanel;
    cr::Ref<cr::SceneObject> countPanel;
    cr::Ref<cr::SceneObject> instr_Panel;
    cr::Ref<cr::SceneObject> secondCam;
    cr::Ref<cr::SceneObject> MainCam;
    /// The roster's animals on the course, in roster order.
    std::vector<cr::Ref<cr::SceneObject>> Animals;
    int ind = 0;
    int mins = 0;
    int secs = 0;
    /// Seconds left on the race clock; its value in the scene is the race's time limit.
    float tm = 0;
    cr::Ref<cr::AudioSource> Coin_Taken;
    cr::Ref<cr::AudioSource> Music_Aud;
    cr::Ref<cr::ui::Text> min_Text;
    cr::Ref<cr::ui::Text> sec_Text;
    cr::Ref<cr::ui::Text> coins_Text;
    bool startGame = false;
    bool Lost = false;

    // What the won and lost panels tell the player about this race (optional texts).
    cr::Ref<cr::ui::Text> wonTime_Text;
    cr::Ref<cr::ui::Text> wonCoins_Text;
    cr::Ref<cr::ui::Text> lostTime_Text;
    cr::Ref<cr::ui::Text> lostCoins_Text;
    // Countdown sounds (optional): a beep per number and a higher one for the start.
    cr::Ref<cr::AudioSource> beep_Aud;
    cr::Ref<cr::AudioSource> go_Aud;
    cr::Ref<cr::AudioSource> won_Aud;
    cr::Ref<cr::AudioSource> lost_Aud;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    cr::Routine Countdown();

    void ok_inst();
    void GameWon();
    void GameLost();
    void Pause();
    void Resume();
    void restartGame();
    void Home();
    void Next();
    void exitGame();
    void PlayAud();

    /// The clock texts for `secondsLeft`: minutes "0" + mins + ":" and seconds with a leading 0.
    static std::pair<std::string, std::string> clockTexts(float secondsLeft);

private:
    void setCanvas(bool on);
    void showResult(cr::Ref<cr::ui::Text>& timeText, cr::Ref<cr::ui::Text>& coinText);

    float timeLimit_ = 0;   // tm when the race started
    int coinsAtStart_ = 0;  // stored coins when the race started
    bool resultShown_ = false;
    std::vector<cr::Ref<cr::SceneObject>> hiddenByPause_;  // panels Pause took down, for Resume
};

}  // namespace race
