/*
 * Bridges the process-wide values of GlobalConditionState to the type registry, whose properties
 * belong to component instances. The probe holds no copy of its own, so all probes show the same
 * values and a write through one is seen by every reader of the state.
 */
#include "events/global_condition_probe.h"

#include "engine/assets/field_codecs.h"

#include <algorithm>

namespace events {

using namespace cr;

std::vector<int> GlobalConditionProbe::eventVar() const {
    return {GlobalConditionState::eventVar.begin(), GlobalConditionState::eventVar.end()};
}

// Copies only as many values as both sides have: a list of 3 overwrites variables 0 to 2 and
// leaves 3 to 19 as they were, while a list of 25 loses its last 5.
void GlobalConditionProbe::setEventVar(const std::vector<int>& v) {
    const std::size_t n = std::min(v.size(), GlobalConditionState::eventVar.size());
    std::copy_n(v.begin(), n, GlobalConditionState::eventVar.begin());
}

std::string GlobalConditionProbe::mainPlayer() const {
    const SceneObject* p = GlobalConditionState::mainPlayer.get();
    return p ? p->path() : std::string();
}

// mainPlayer's setter ignores its argument, so writing that property leaves the registered player
// alone.
void GlobalConditionProbe::describe(TypeRegistry& registry) {
    registry.component<GlobalConditionProbe>("GlobalConditionProbe")
        .property("eventVar", &GlobalConditionProbe::eventVar, &GlobalConditionProbe::setEventVar)
        .property("freezeAll", &GlobalConditionProbe::freezeAll, &GlobalConditionProbe::setFreezeAll)
        .property("freezePlayer", &GlobalConditionProbe::freezePlayer, &GlobalConditionProbe::setFreezePlayer)
        .property("interacting", &GlobalConditionProbe::interacting, &GlobalConditionProbe::setInteracting)
        .property("freezeCam", &GlobalConditionProbe::freezeCam, &GlobalConditionProbe::setFreezeCam)
        .property("playerId", &GlobalConditionProbe::playerId, &GlobalConditionProbe::setPlayerId)
        .property("mainPlayer", &GlobalConditionProbe::mainPlayer, &GlobalConditionProbe::setMainPlayer);
}

}  // namespace events
