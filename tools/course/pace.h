#pragma once
// How long the race takes, worked out from the course and the tuning, for choosing the time limit
// and the rival speeds (docs/race-course.md): the player's pace with the stamina rules played frame
// by frame, and each rival's along its own waypoints with the slow-zone rules.
#include "tools/course/course_layout.h"
#include "tools/course/course_data.h"
#include "tools/course/racing_lines.h"

#include <vector>

namespace cr::course {

/// Rivals inside a "First" zone run at this speed (world units/second).
inline constexpr float kSlowZoneSpeed = 4.8f;

struct PlayerPace {
    float seconds = 0;       ///< to cover the distance
    float boostShare = 0;    ///< of the time spent boosting
};

/// Seconds for the player to run `distance` world units holding the stick forward at `fps` frames a
/// second, switching boost on whenever stamina is at least `boostAt` and riding it until it runs
/// out (the most a player can boost). Stamina starts at the tuning's TotalStamina.
PlayerPace playerPace(const PlayerTuning& tuning, float distance, float fps, float boostAt);

/// World units of `line` run at the slow speed: a zone slows the rival from its entry until it
/// leaves any zone (leaving one of two overlapping zones restores full speed).
float slowLength(const std::vector<SlowZone>& zones, float fromS, float toS);

struct RivalPace {
    float distance = 0;      ///< along its waypoints from the start to the finish line
    float slow = 0;          ///< of which at the slow speed
    float seconds = 0;
};

RivalPace rivalPace(const RacingLine& line, Vec3 start, float finishS, float speed, float acceleration,
                    const std::vector<SlowZone>& zones);

}  // namespace cr::course
