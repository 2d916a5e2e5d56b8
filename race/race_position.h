#pragma once
// The player's place in the race, live on the race display ("3rd / 8") and on the won and lost
// panels at the end. Every roster animal's progress is measured along the course's centreline:
// checkpoints passed (the player's own count; a rival's from where it is on the course), then the
// distance left to the next one; finishers keep the order they crossed the line in.
//
// It also keeps two figures of how close the race is, read by tuning runs through the report:
// how many times the lead changed hands, and the share of the racing time a rival was within
// `closeRange` of the player along the course.
#include "engine/core/cached_component.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "race/race_ranking.h"

#include <string>
#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

class AIWaypointSystem;
class PlayerAnimatorC;

class RacePosition : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// Points along the course's centreline from the start to past the finish (world units).
    std::vector<cr::Vec3> route;
    /// The four checkpoints in course order; the fourth is the finish line.
    std::vector<cr::Ref<cr::SceneObject>> checkpoints;
    /// The live place on the race display (optional).
    cr::Ref<cr::ui::Text> place_Text;
    /// The finishing place on the won and lost panels (optional).
    cr::Ref<cr::ui::Text> wonPlace_Text;
    cr::Ref<cr::ui::Text> lostPlace_Text;
    /// A rival this many world units or fewer ahead or behind along the course counts as close.
    float closeRange = 30;

    // Working state, readable by probes.
    /// The player's place, 1 the leader.
    int place = 1;
    /// Times the leader changed while the race ran.
    int leadChanges = 0;
    /// Share (0 to 1) of the racing time with a rival within closeRange.
    float closeShare = 0;
    /// World units along the course from the player to the nearest rival (ahead or behind).
    float nearestGap = 0;
    /// Seconds from GO! to each roster animal's finish, in roster order; -1 while it races.
    std::vector<float> finishTimes;

    void onStart() override;
    void onLateFrame() override;

private:
    struct Racer {
        std::size_t routeIndex = 0;
        float along = 0;  // world units from the start along the course
        int finishOrder = -1;
        cr::CachedComponent<PlayerAnimatorC> control;
        cr::CachedComponent<AIWaypointSystem> rival;
    };
    RaceProgress progressOf(std::size_t i, const cr::SceneObject& animal, bool isPlayer);

    std::vector<float> arc_;             // arc length of each route point
    std::vector<float> checkpointAlong_; // arc length of each checkpoint
    std::vector<Racer> racers_;
    int finished_ = 0;
    int leader_ = -1;
    float racingTime_ = 0, closeTime_ = 0;
    double clock_ = 0;  // game seconds since GO!
    bool resultWritten_ = false;
    std::vector<RaceProgress> progress_;  // this frame's, kept to spare an allocation a frame
    int shownPlace_ = 0, shownRacers_ = 0;
    std::string shownText_;  // the live place's text for shownPlace_ of shownRacers_
};

}  // namespace race
