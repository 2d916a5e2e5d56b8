#pragma once
// Shows the global condition state as fields of a scene object, so the inspector and run reports
// (--probe Story:GlobalConditionProbe.freezeAll) can read values that belong to no object.
// Writing through it sets the state itself.
#include "engine/core/component.h"
#include "events/state/global_condition_state.h"

#include <string>
#include <vector>

namespace cr {
class TypeRegistry;
}

namespace events {

class GlobalConditionProbe : public cr::Behaviour {
public:
    std::vector<int> eventVar() const;
    void setEventVar(const std::vector<int>& v);
    bool freezeAll() const { return GlobalConditionState::freezeAll; }
    void setFreezeAll(bool v) { GlobalConditionState::freezeAll = v; }
    bool freezePlayer() const { return GlobalConditionState::freezePlayer; }
    void setFreezePlayer(bool v) { GlobalConditionState::freezePlayer = v; }
    bool interacting() const { return GlobalConditionState::interacting; }
    void setInteracting(bool v) { GlobalConditionState::interacting = v; }
    bool freezeCam() const { return GlobalConditionState::freezeCam; }
    void setFreezeCam(bool v) { GlobalConditionState::freezeCam = v; }
    int playerId() const { return GlobalConditionState::playerId; }
    void setPlayerId(int v) { GlobalConditionState::playerId = v; }
    /// The registered player's object path, "" when none.
    std::string mainPlayer() const;
    void setMainPlayer(const std::string&) {}

    static void describe(cr::TypeRegistry& registry);
};

}  // namespace events
