#pragma once
// Where the race's things stand, worked out from the path data: checkpoints, the finish, jump
// spots, slow zones, coins, fence panels and the start places. World units and degrees; heights
// are the ground's under each thing.
#include "tools/course/course_line.h"
#include "tools/course/course_data.h"
#include "tools/course/ground_grid.h"

#include <optional>
#include <string>
#include <vector>

namespace cr::course {

/// Something standing across or along the path at distance `s`.
struct PathPlace {
    float s = 0;
    Vec3 position{0};   ///< on the ground
    float yaw = 0;      ///< the path's direction there (degrees, 0 along +Z)
};

struct Gate : PathPlace {
    float width = 0;    ///< across the path
};

struct JumpSpot : Gate {
    std::string kind;   ///< "log" or "ditch"
};

struct SlowZone : PathPlace {
    std::string kind;   ///< "ford" or "mud"
    float s0 = 0, s1 = 0;
    float lateral = 0;
    Vec3 size{0};       ///< trigger box: across, up, along
};

struct CoinPlace {
    float s = 0;
    Vec3 position{0};   ///< the coin's centre
};

struct FencePanel {
    Vec3 position{0};   ///< middle of the panel, on the ground
    float yaw = 0;      ///< along the panel
    float length = 0;
};

struct StartPlace {
    int index = 0;      ///< roster index
    int slot = 0;
    Vec3 position{0};
    float yaw = 0;
    float lateral = 0;
};

struct Layout {
    std::vector<Gate> checkpoints;   ///< the last is the finish line
    std::vector<JumpSpot> jumps;
    std::vector<SlowZone> slowZones;
    std::vector<CoinPlace> coins;
    std::vector<FencePanel> fences;
    std::vector<StartPlace> starts;
    std::optional<float> fordS;
};

/// The layout of `data` on `line`, standing on `ground`. `fordS` is where the stream crosses.
Layout layOut(const PathData& data, const SceneryData& scenery, const CourseLine& line, const GroundGrid& ground,
              std::optional<float> fordS);

/// The place at distance `s`, `lateral` world units right of the centreline, on the ground.
PathPlace placeOnPath(const CourseLine& line, const GroundGrid& ground, float s, float lateral);

}  // namespace cr::course
