#include "race/rival_pace.h"

#include "engine/assets/field_codecs.h"
#include "engine/platform/settings_store.h"
#include "race/ai_waypoint_system.h"

#include <algorithm>

namespace race {

int RivalPace::storedLevel(const cr::Settings& settings, std::size_t levels) {
    if (levels == 0) return 0;
    const int last = static_cast<int>(levels) - 1;
    // The key is written by the selection screen only; a value out of range (an older or damaged
    // store) is the nearest level, not an index past the list.
    return std::clamp(settings.getInt("Difficulty", last / 2), 0, last);
}

void RivalPace::onCreate() {
    if (speeds.empty()) return;
    if (AIWaypointSystem* rival = object().getComponent<AIWaypointSystem>())
        rival->speed = speeds[static_cast<std::size_t>(storedLevel(world().settings(), speeds.size()))];
}

void RivalPace::describe(cr::TypeRegistry& registry) {
    registry.component<RivalPace>("RivalPace").field("speeds", &RivalPace::speeds);
}

}  // namespace race
