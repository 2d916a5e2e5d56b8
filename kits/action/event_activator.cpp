/*
 * Runs the EventStep components of its object one at a time. activate() collects them and raises
 * the global freeze flags that are asked for, runSteps() starts the step at stepIndex, and that
 * step later reports back through advanceFrom(), which moves to the next. Past the last step
 * endEvent() lowers the flags that this activator has marked as its own and either rewinds or
 * retires the event.
 */
#include "kits/action/event_activator.h"

#include "engine/core/contact.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "events/state/global_condition_state.h"
#include "kits/action/event_step.h"

namespace action {

using namespace cr;
using events::GlobalConditionState;

void EventActivator::activate() {
    // A running event, one whose index is past its first step, or a finished one that isn't
    // repeatable can't be started again.
    if (running || stepIndex > 0 || done_) return;
    // The press (or entry) that ended a repeatable event must not start it again in the same frame.
    if (endedFrame_ == world().time().frameCount) return;
    // Collected anew at each start, so steps added to or removed from the object since the last
    // run are respected.
    steps_.clear();
    for (EventStep* s : object().getComponents<EventStep>()) steps_.emplace_back(s);
    if (faceEachOther) faceThePlayer();
    if (freezeDuringEvent) {
        GlobalConditionState::freezeAll = true;
        setFreezeAll_ = true;
    }
    if (lockCamera) {
        GlobalConditionState::freezeCam = true;
        setFreezeCam_ = true;
    }
    running = true;
    stepIndex = 0;
    runSteps();
}

void EventActivator::advanceFrom(EventStep& step) {
    if (!running || stepIndex < 0 || stepIndex >= static_cast<int>(steps_.size())) return;
    // Only the current step may advance the sequence; a late or repeated call from an earlier one
    // is ignored.
    if (steps_[static_cast<std::size_t>(stepIndex)].get() != &step) return;
    ++stepIndex;
    runSteps();
}

// Steps that finish at once call nextEvent from inside activateStep; they are run here one after
// another instead of nesting a call per step. A step that fails (a missing object) is logged and
// skipped, so an authoring slip never leaves the world frozen.
void EventActivator::runSteps() {
    // A nested call only leaves a note for the outer loop. If step 0 finishes at once,
    // advanceFrom() sets stepIndex to 1, this returns, and the loop starts step 1 after step 0 has
    // unwound.
    if (inRun_) {
        again_ = true;
        return;
    }
    inRun_ = true;
    do {
        again_ = false;
        if (stepIndex >= static_cast<int>(steps_.size())) {
            endEvent();
            break;
        }
        const int at = stepIndex;
        EventStep* step = steps_[static_cast<std::size_t>(at)].get();
        // The reference no longer resolves, for example because the step was removed during the
        // event.
        if (!step) {
            ++stepIndex;
            again_ = true;
            continue;
        }
        step->activator_ = this;
        const bool ok = world().invoke(*step, "activateStep", [step] { step->activateStep(); });
        // A step that advanced the index before failing must not be skipped twice, and one that
        // ended the event must not move it at all.
        if (!ok && stepIndex == at && running) {
            ++stepIndex;
            again_ = true;
        }
    } while (again_ && running);
    inRun_ = false;
}

void EventActivator::endEvent() {
    if (!running) return;
    // Also stops the loop in runSteps() when a step ends the event from inside activateStep.
    running = false;
    clearFlags();
    endedFrame_ = world().time().frameCount;
    // activate() refuses an index above 0, so a repeatable event has to be rewound here.
    if (repeatable) stepIndex = 0;
    else done_ = true;
}

void EventActivator::clearFlags() {
    // A flag that this activator didn't mark stays as it is, since other code may be relying on
    // it.
    if (setFreezeAll_) GlobalConditionState::freezeAll = false;
    if (setFreezeCam_) GlobalConditionState::freezeCam = false;
    setFreezeAll_ = setFreezeCam_ = false;
}

void EventActivator::faceThePlayer() {
    SceneObject* player = findPlayer(world());
    if (!player) return;
    SceneObject& model = eventModel ? *eventModel : object();
    if (&model == player) return;
    Transform& m = model.transform();
    Transform& p = player->transform();
    Vec3 toPlayer = p.position() - m.position();
    // Flattened so that a height difference doesn't tilt either of them.
    toPlayer.y = 0;
    // Closer than 0.0001 units on the ground (1e-8 squared) there is no usable direction to look
    // in.
    if (glm::dot(toPlayer, toPlayer) < 1e-8f) return;
    m.setRotation(lookRotation(toPlayer));
    p.setRotation(lookRotation(-toPlayer));
}

// Contacts and entries are refused while the world is frozen, which keeps a second event from
// starting over one that froze it.
bool EventActivator::startsFrom(const SceneObject& other) const {
    return other.compareTag(playerTag) && !GlobalConditionState::freezeAll;
}

void EventActivator::onStart() {
    if (startCondition == StartCondition::AutoStart && !GlobalConditionState::freezeAll) activate();
}

void EventActivator::onTriggerEntry(Collider& other) {
    if (startCondition == StartCondition::TriggerEntry && startsFrom(other.object())) activate();
}

void EventActivator::onContactEntry(const Contact& contact) { touchedBy(contact.other.object()); }

void EventActivator::touchedBy(const SceneObject& other) {
    if (startCondition == StartCondition::Collision && startsFrom(other)) activate();
}

void EventActivator::onDestroy() {
    // An event cut short (its object removed, the scene unloaded) must not leave the world frozen.
    if (running) {
        running = false;
        clearFlags();
    }
}

void EventActivator::describe(TypeRegistry& registry) {
    registry.enumeration<StartCondition>("StartCondition", {{"KeyTrigger", StartCondition::KeyTrigger},
                                                           {"Collision", StartCondition::Collision},
                                                           {"TriggerEntry", StartCondition::TriggerEntry},
                                                           {"AutoStart", StartCondition::AutoStart},
                                                           {"None", StartCondition::None}});
    registry.component<EventActivator>("EventActivator")
        .field("startCondition", &EventActivator::startCondition)
        .field("faceEachOther", &EventActivator::faceEachOther)
        .field("freezeDuringEvent", &EventActivator::freezeDuringEvent)
        .field("lockCamera", &EventActivator::lockCamera)
        .field("eventModel", &EventActivator::eventModel)
        .field("repeatable", &EventActivator::repeatable)
        .field("playerTag", &EventActivator::playerTag)
        .privateField("running", &EventActivator::running)
        .privateField("stepIndex", &EventActivator::stepIndex)
        .op("activate", &EventActivator::activate)
        .op("endEvent", &EventActivator::endEvent);
}

}  // namespace action
