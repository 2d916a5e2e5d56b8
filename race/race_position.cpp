/*
 * Measures every roster animal along the route each late frame, ranks them and publishes the
 * player's place. onStart prepares the arc lengths and checkpoint distances that the per-frame
 * work relies on. onLateFrame then has progressOf update each Racer, passes the results to
 * racePlaces, and derives the display text, the closeness figures and the result text from the
 * places. Racer entries persist between frames, because the route search continues from the last
 * index and a finish order is given once.
 */
#include "race/race_position.h"

#include "engine/assets/field_codecs.h"
#include "race/ai_waypoint_system.h"
#include "race/autopilot_steering.h"
#include "race/game_controller.h"
#include "race/player_animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace race {

using namespace cr;

namespace {

// The route point nearest `p` over the whole route (once, at the start).
std::size_t nearestAnywhere(const std::vector<Vec3>& route, const Vec3& p) {
    std::size_t best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < route.size(); ++i) {
        const float d = std::hypot(route[i].x - p.x, route[i].z - p.z);
        // The strict comparison keeps the earlier point on a tie. An empty route gives index 0.
        if (d < bestD) bestD = d, best = i;
    }
    return best;
}

// Route points searched ahead of the last one each frame: far more than anyone runs in a frame.
constexpr std::size_t kSearchAhead = 12;

}  // namespace

void RacePosition::onStart() {
    // The arc lengths have to come first: distanceAlongRoute returns 0 for every checkpoint if
    // their count does not match the route's.
    arc_ = routeArcLengths(route);
    checkpointAlong_.clear();
    for (const Ref<SceneObject>& c : checkpoints) {
        const Vec3 p = c->transform().position();
        checkpointAlong_.push_back(distanceAlongRoute(route, arc_, nearestAnywhere(route, p), p));
    }
}

// Besides reporting, this advances the racer's stored route index and may hand out the next finish
// order. Racers are visited in roster order, so two that finish in the same frame are ordered by
// roster index.
RaceProgress RacePosition::progressOf(std::size_t i, const SceneObject& animal, bool isPlayer) {
    Racer& r = racers_[i];
    const Vec3 p = animal.transform().position();
    r.routeIndex = nearestRoutePoint(route, p, r.routeIndex, kSearchAhead);
    r.along = distanceAlongRoute(route, arc_, r.routeIndex, p);

    const int total = static_cast<int>(checkpointAlong_.size());
    RaceProgress out;
    bool done = false;
    if (isPlayer) {
        const PlayerAnimatorC& control = r.control.require(animal);
        out.checkpoints = std::clamp(control.checkPointNum, 0, total);
        done = total > 0 && control.checkPointNum >= total;
    } else {
        // A rival is where it stands on the course, short of the line until its finish trigger
        // says it crossed.
        const AIWaypointSystem* rival = r.rival.get(animal);
        // With checkpoints at 100, 200, 300 and 400, a rival at 250 has passed 2. At 450 it still
        // has only 3, because the loop stops at total - 1, and raceComplete lifts it to 4.
        done = rival && rival->raceComplete;
        while (out.checkpoints < total - 1 && r.along >= checkpointAlong_[static_cast<std::size_t>(out.checkpoints)]) ++out.checkpoints;
        if (done) out.checkpoints = total;
    }
    // The order is assigned only while it is negative, so a finisher keeps its number on later
    // frames.
    if (done && r.finishOrder < 0) r.finishOrder = finished_++;
    out.finishOrder = r.finishOrder;
    // The player's count comes from its own control, so it can be past a checkpoint that is not
    // yet counted. The floor makes that 0: at 250 with the next one at 200, toNext is 0, not -50.
    out.toNext = out.checkpoints < total ? std::max(0.0f, checkpointAlong_[static_cast<std::size_t>(out.checkpoints)] - r.along) : 0;
    return out;
}

void RacePosition::onLateFrame() {
    if (!GameController::ins || route.size() < 2 || checkpointAlong_.empty()) return;
    GameController& gc = *GameController::ins;
    const std::size_t n = gc.Animals.size();
    if (n == 0) return;
    racers_.resize(n);
    // The empty roster has already returned, so the upper bound is at least 0 and the clamped
    // index is valid for every array below.
    const std::size_t player = static_cast<std::size_t>(std::clamp(gc.ind, 0, static_cast<int>(n) - 1));

    if (gc.startGame) clock_ += deltaTime();
    finishTimes.resize(n, -1.0f);
    std::vector<RaceProgress>& progress = progress_;
    progress.clear();
    for (std::size_t i = 0; i < n; ++i) {
        progress.push_back(progressOf(i, *gc.Animals[i], i == player));
        // Only a time still at -1 is written, which keeps the first finishing time. The clock has
        // already been advanced for this frame.
        if (progress.back().finishOrder >= 0 && finishTimes[i] < 0) finishTimes[i] = static_cast<float>(clock_);
    }
    const std::vector<int> places = racePlaces(progress);
    place = places[player];
    // The string is rebuilt only when the place or the number of racers changes.
    if (place != shownPlace_ || static_cast<int>(n) != shownRacers_) {
        shownPlace_ = place;
        shownRacers_ = static_cast<int>(n);
        shownText_ = placeText(place, shownRacers_);
    }
    if (place_Text && place_Text->text != shownText_) place_Text->text = shownText_;

    // With no rivals this stays at the largest float, so it never counts as close for an ordinary
    // closeRange.
    nearestGap = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i)
        if (i != player) nearestGap = std::min(nearestGap, std::fabs(racers_[i].along - racers_[player].along));

    const bool playerDone = progress[player].finishOrder >= 0;
    if (gc.startGame && !playerDone) {
        // On a shared first place, find returns the lowest roster index. leader_ starts at -1, so
        // the first leader seen is not counted as a change.
        const int leader = static_cast<int>(std::find(places.begin(), places.end(), 1) - places.begin());
        if (leader_ >= 0 && leader != leader_) ++leadChanges;
        leader_ = leader;
        const float dt = deltaTime();
        racingTime_ += dt;
        // The share is weighted by time, not by frames: 6 seconds close out of 24 raced gives
        // 0.25. Both sums stop once the player has finished.
        if (nearestGap <= closeRange) closeTime_ += dt;
        closeShare = racingTime_ > 0 ? closeTime_ / racingTime_ : 0;
    }

    // The place the race ended in, once its panel is up (a finish, or the clock running out).
    if (!resultWritten_ && (gc.wonPanel->activeSelf() || gc.lostPanel->activeSelf())) {
        // Set even when the panel has no text, so the result is handled once and later changes of
        // place do not alter it.
        resultWritten_ = true;
        Ref<ui::Text>& text = gc.wonPanel->activeSelf() ? wonPlace_Text : lostPlace_Text;
        if (text) text->text = "Place " + placeText(place, static_cast<int>(n));
    }
}

void RacePosition::describe(cr::TypeRegistry& registry) {
    registry.component<RacePosition>("RacePosition")
        .field("route", &RacePosition::route)
        .field("checkpoints", &RacePosition::checkpoints)
        .field("place_Text", &RacePosition::place_Text)
        .field("wonPlace_Text", &RacePosition::wonPlace_Text)
        .field("lostPlace_Text", &RacePosition::lostPlace_Text)
        .field("closeRange", &RacePosition::closeRange)
        .privateField("place", &RacePosition::place)
        .privateField("leadChanges", &RacePosition::leadChanges)
        .privateField("closeShare", &RacePosition::closeShare)
        .privateField("nearestGap", &RacePosition::nearestGap)
        .privateField("finishTimes", &RacePosition::finishTimes);
}

}  // namespace race
