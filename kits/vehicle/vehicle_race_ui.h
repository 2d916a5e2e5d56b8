#pragma once
// The race display of a vehicle track: the race flags the track's behaviours raise and read, a
// start countdown that raises race-started, and the lap display (lap, this lap's time and the best
// lap, the best kept in the settings store under the circuit's own key), with a wrong-way sign and
// a brake warning a player can see. One per scene, reachable through `instance()`.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <string>

namespace cr {

class TypeRegistry;
class VehicleControl;
namespace ui {
class Text;
}

class VehicleRaceUI final : public Behaviour {
public:
    // --- flags (the track's behaviours set and read them) --------------------------------------
    bool raceStarted = false;
    bool raceFinished = false;
    bool wrongWay = false;
    bool brakeWarning = false;

    // --- display -------------------------------------------------------------------------------
    /// Seconds of the start countdown (shown 3, 2, 1, then "GO!"); 0 starts at once.
    int countdownSeconds = 3;
    Ref<SceneObject> countdownText;
    Ref<SceneObject> lapText;
    Ref<SceneObject> currentTimeText;
    Ref<SceneObject> bestTimeText;
    /// Shown while the wrong-way flag is up; the brake warning likewise.
    Ref<SceneObject> wrongWaySign;
    Ref<SceneObject> brakeWarningSign;
    /// Shown for a moment when a lap sets a new best.
    Ref<SceneObject> newBestSign;
    /// Settings store key of this circuit's best lap (seconds); empty keeps none.
    std::string bestLapKey;

    static VehicleRaceUI* instance();

    /// The best lap of this circuit so far (seconds; 0 for none): stored, or set in this run.
    float storedBest() const { return storedBest_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    Routine Countdown();

    static void describe(TypeRegistry& registry);

private:
    void setText(const Ref<SceneObject>& obj, const std::string& text);
    void show(const Ref<SceneObject>& obj, bool on);

    float storedBest_ = 0;
    int lapsSeen_ = 0;
    double flashUntil_ = 0;
};

}  // namespace cr
