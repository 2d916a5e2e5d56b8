/*
 * Runs the race display: the countdown that opens the race, the lap figures and the signs.
 * onCreate makes this instance the live one, onStart reads the stored best lap and then starts the
 * race or the countdown, and onFrame copies the driver's figures into the texts. raceStarted and
 * raceFinished are shared with VehicleControl, which reads them through instance() and holds the
 * cars on the brakes until raceStarted is set here.
 */
#include "kits/vehicle/vehicle_race_ui.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/text.h"
#include "kits/vehicle/lap_time.h"
#include "kits/vehicle/vehicle_control.h"
#include "kits/vehicle/vehicle_driver.h"

#include <string>

namespace cr {

namespace {

// Holds a single display; when several are created, the last one replaces the others.
Ref<VehicleRaceUI>& live() {
    static Ref<VehicleRaceUI> ui;
    return ui;
}

constexpr float kFlashSeconds = 2.0f;

}  // namespace

void VehicleRaceUI::describe(TypeRegistry& registry) {
    registry.component<VehicleRaceUI>("VehicleRaceUI")
        .field("raceStarted", &VehicleRaceUI::raceStarted)
        .field("raceFinished", &VehicleRaceUI::raceFinished)
        .field("wrongWay", &VehicleRaceUI::wrongWay)
        .field("brakeWarning", &VehicleRaceUI::brakeWarning)
        .field("countdownSeconds", &VehicleRaceUI::countdownSeconds)
        .field("countdownText", &VehicleRaceUI::countdownText)
        .field("lapText", &VehicleRaceUI::lapText)
        .field("currentTimeText", &VehicleRaceUI::currentTimeText)
        .field("bestTimeText", &VehicleRaceUI::bestTimeText)
        .field("wrongWaySign", &VehicleRaceUI::wrongWaySign)
        .field("brakeWarningSign", &VehicleRaceUI::brakeWarningSign)
        .field("newBestSign", &VehicleRaceUI::newBestSign)
        .field("bestLapKey", &VehicleRaceUI::bestLapKey)
        .routine("Countdown", &VehicleRaceUI::Countdown);
}

VehicleRaceUI* VehicleRaceUI::instance() { return live().get(); }

void VehicleRaceUI::onCreate() { live() = Ref<VehicleRaceUI>(this); }

void VehicleRaceUI::onStart() {
    // A best of 0 stands for no best lap yet, which is also the fallback when the key is not
    // stored.
    if (!bestLapKey.empty() && world().hasSettings()) storedBest_ = world().settings().getFloat(bestLapKey, 0.0f);
    show(newBestSign, false);
    if (raceStarted) return;
    if (countdownSeconds <= 0) {
        raceStarted = true;
        show(countdownText, false);
        return;
    }
    // The name must match the one given to routine() in describe.
    startRoutine("Countdown");
}

Routine VehicleRaceUI::Countdown() {
    show(countdownText, true);
    for (int n = countdownSeconds; n > 0; --n) {
        setText(countdownText, std::to_string(n));
        co_await waitSeconds(1);
    }
    // Cars are released as "GO!" appears, not when it goes: with countdownSeconds at 3 they start
    // after 3 seconds and the text hides after 4.
    raceStarted = true;
    setText(countdownText, "GO!");
    co_await waitSeconds(1);
    show(countdownText, false);
}

void VehicleRaceUI::setText(const Ref<SceneObject>& obj, const std::string& text) {
    if (SceneObject* o = obj.get()) {
        if (auto* t = o->getComponent<ui::Text>()) t->text = text;
    }
}

void VehicleRaceUI::show(const Ref<SceneObject>& obj, bool on) {
    // onFrame comes through here every frame, so setActive is called only when the state differs.
    // An unset reference is skipped.
    if (SceneObject* o = obj.get(); o && o->activeSelf() != on) o->setActive(on);
}

void VehicleRaceUI::onFrame() {
    show(wrongWaySign, wrongWay);
    show(brakeWarningSign, brakeWarning);
    // The player's vehicle: the one the track spawned (the display follows the first controller).
    VehicleControl* car = world().findComponent<VehicleControl>();
    VehicleDriver* d = car ? car->driver() : nullptr;
    // Without a car or driver the two warning signs above still follow their flags, but the texts
    // keep their last content.
    if (!d) return;
    // The lap check runs once per change of the count, so a finished lap is judged a single time.
    if (d->lapsDone() != lapsSeen_) {
        lapsSeen_ = d->lapsDone();
        const float lap = d->lastLapTime();
        // With a best of 62.0, a lap of 61.5 becomes the new best; a lap of 0 means none was timed
        // and is passed over.
        if (lap > 0 && (storedBest_ <= 0 || lap < storedBest_)) {
            storedBest_ = lap;
            flashUntil_ = world().time().time + kFlashSeconds;
            // Without a key or a settings store the new best lives only in this component.
            if (!bestLapKey.empty() && world().hasSettings()) world().settings().setFloat(bestLapKey, lap);
        }
    }
    show(newBestSign, world().time().time < flashUntil_);
    // lapsDone counts completed laps, so 0 shows as "LAP 1".
    setText(lapText, "LAP " + std::to_string(d->lapsDone() + 1));
    setText(currentTimeText, formatLapTime(d->lapTime()));
    setText(bestTimeText, "BEST " + (storedBest_ > 0 ? formatLapTime(storedBest_) : std::string("--:--.--")));
}

}  // namespace cr
