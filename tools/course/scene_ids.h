#pragma once
// The ids the generated race scene gives its objects. The hand-written in-race display
// (assets/course/hud.json) may refer to these; the tool refers to the display's objects by the ids
// the display names in its role tables.
#include <string>

namespace cr::course::ids {

inline const std::string kGameController = "gameController";
inline const std::string kPlayerFuncs = "playerFuncs";
inline const std::string kIntroCam = "introCam";
inline const std::string kMainCam = "mainCam";
inline const std::string kBoostTrail = "boostTrail";
inline const std::string kJumpDust = "jumpDust";
inline const std::string kCoinSound = "coinSound";
inline const std::string kMusic = "music";
inline const std::string kClickSound = "clickSound";
inline const std::string kJumpSound = "jumpSound";
inline const std::string kBoostSound = "boostSound";

/// The i-th checkpoint trigger (0 based), tagged "Trigs".
inline std::string trig(int i) { return "trig" + std::to_string(i + 1); }
inline std::string animal(const std::string& id) { return "animal_" + id; }
inline std::string waypoint(const std::string& animalId, int k) {
    return "wp_" + animalId + "_" + (k < 10 ? "0" : "") + std::to_string(k);
}

}  // namespace cr::course::ids
