#pragma once
// An animator controller as authored: parameters, layers of states and the transitions between them.
// It is shared data; each animated object runs its own `Animator` over it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cr::anim {

enum class ParamType { Float, Bool, Trigger };

struct ParamDef {
    std::string name;
    ParamType type = ParamType::Float;
    /// Starting value of a float parameter.
    float defaultFloat = 0;
    /// Starting value of a bool parameter.
    bool defaultBool = false;
};

enum class ConditionTest {
    /// Float parameter above the threshold.
    Greater,
    /// Float parameter below the threshold.
    Less,
    /// Bool parameter set.
    True,
    /// Bool parameter clear.
    False,
    /// Trigger set (it is consumed when the transition fires).
    Set,
};

struct ConditionDef {
    /// Index into `ControllerDef::parameters`.
    int parameter = 0;
    ConditionTest test = ConditionTest::Set;
    /// For Greater and Less.
    float threshold = 0;
};

/// The fastest playback rate an animator file may give a state, either way (100 times as authored).
constexpr float kMaxStateSpeed = 100.0f;

struct StateDef {
    std::string name;
    /// Reference of the clip asset; empty for a state that plays nothing.
    std::string clip;
    /// Playback rate (1 = as authored), -kMaxStateSpeed to kMaxStateSpeed.
    float speed = 1;
    /// Loops (true) or holds its last pose (false); the clip's own wrap mode when not given.
    std::optional<bool> loop;
};

struct TransitionDef {
    /// Index of the source state in its layer; nothing for a transition from any state.
    std::optional<int> from;
    /// Index of the destination state in its layer.
    int to = 0;
    /// All must hold.
    std::vector<ConditionDef> conditions;
    /// Normalised time of the source state (1 = its length) from which the transition may fire.
    std::optional<float> exitTime;
    /// Cross-fade, seconds (0 = switch at once).
    float duration = 0;
};

struct LayerDef {
    std::string name;
    /// 0..1; the base layer (index 0) always counts as 1.
    float weight = 1;
    /// Paths of the subtrees the layer drives (empty = everything).
    std::vector<std::string> mask;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    /// Index of the state the layer starts in; -1 when it has no states.
    int defaultState = -1;

    int findState(std::string_view name) const;
};

struct ControllerDef {
    std::vector<ParamDef> parameters;
    /// Layer 0 is the base layer.
    std::vector<LayerDef> layers;

    int findParameter(std::string_view name) const;
};

}  // namespace cr::anim
