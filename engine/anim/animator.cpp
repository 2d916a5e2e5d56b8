/*
 * Runs a layered clip state machine over a shared, read-only definition. create checks the
 * definition and loads its clips. After that, parameters, play and crossFade change the run state,
 * advance moves time on, gathers clip events and base-layer root motion and may start a
 * transition, and evaluate turns the resulting times and fades into weighted blender inputs.
 * Parameter values are shared by all layers, while each layer keeps its own current and next
 * state. A next state of -1 means no fade is running; a current state of -1 means the layer has no
 * states and is skipped.
 */
#include "engine/anim/animator.h"

#include "engine/core/prefetch.h"

#include <algorithm>
#include <cmath>

namespace cr::anim {

namespace {

std::string_view typeName(ParamType t) {
    switch (t) {
    case ParamType::Float: return "float";
    case ParamType::Bool: return "bool";
    case ParamType::Trigger: return "trigger";
    }
    // Reached only for a value outside the enumerators, so the function still returns a printable
    // name.
    return "float";
}

// Weighted blend of two root motions: positions summed, rotations by normalised sum.
RootMotion mix(const RootMotion& a, const RootMotion& b, float t) {
    RootMotion m;
    m.deltaPosition = a.deltaPosition * (1.0f - t) + b.deltaPosition * t;
    // q and -q are the same rotation, so b is flipped when it lies in the opposite hemisphere;
    // otherwise the sum would turn the long way round or nearly cancel.
    glm::quat qb = glm::dot(a.deltaRotation, b.deltaRotation) < 0.0f ? -b.deltaRotation : b.deltaRotation;
    glm::quat q = a.deltaRotation * (1.0f - t) + qb * t;
    // A weighted sum of two different unit quaternions is shorter than 1 and has to be scaled back
    // to be a rotation.
    m.deltaRotation = glm::normalize(q);
    return m;
}

}  // namespace

Result<Animator> Animator::create(std::shared_ptr<const ControllerDef> def, const ClipResolver& resolve) {
    if (!def) return Result<Animator>::fail("no animator controller given");
    // Definitions can be built in code as well as read from files; their indices are checked once
    // here so stepping never has to.
    auto nParams = static_cast<int>(def->parameters.size());
    for (const auto& ld : def->layers) {
        auto nStates = static_cast<int>(ld.states.size());
        auto bad = [&](const std::string& what) {
            return Result<Animator>::fail("layer '" + ld.name + "': " + what);
        };
        // With 3 states the default must be 0 to 2. With none it must be -1, because 0 >= 0 is
        // rejected as well. So a layer that has states always has a current one.
        if (ld.defaultState < -1 || ld.defaultState >= nStates || (nStates > 0 && ld.defaultState < 0)) {
            return bad("default state out of range");
        }
        for (const auto& t : ld.transitions) {
            // An empty from means the transition may start in any state, so only a given one is
            // range checked.
            if (t.to < 0 || t.to >= nStates || (t.from && (*t.from < 0 || *t.from >= nStates))) {
                return bad("transition state out of range");
            }
            for (const auto& c : t.conditions) {
                if (c.parameter < 0 || c.parameter >= nParams) return bad("condition parameter out of range");
            }
        }
    }
    Animator a;
    a.def_ = def;
    for (const auto& p : def->parameters) {
        // Both arrays get an entry for every parameter, whatever its type, so one parameter index
        // works in either. Triggers start cleared.
        a.floats_.push_back(p.type == ParamType::Float ? p.defaultFloat : 0.0f);
        a.flags_.push_back(p.type == ParamType::Bool && p.defaultBool ? 1 : 0);
    }
    for (const auto& ld : def->layers) {
        LayerRun layer;
        layer.weight = ld.weight;
        for (const auto& path : ld.mask) layer.mask.add(path, true);
        for (const auto& sd : ld.states) {
            StateRun s;
            s.speed = sd.speed;
            if (!sd.clip.empty()) {
                // A state without a clip reference is legal and plays nothing. A named clip that
                // comes back null, or a missing resolver, ends creation, so later code may read a
                // null clip as "no clip named".
                s.clip = resolve ? resolve(sd.clip) : nullptr;
                if (!s.clip) {
                    return Result<Animator>::fail("layer '" + ld.name + "', state '" + sd.name + "': cannot load clip '" +
                                                  sd.clip + "'");
                }
                // The state's own loop setting wins when it is given; otherwise the clip's wrap
                // mode is used.
                s.wrap = sd.loop ? (*sd.loop ? WrapMode::Loop : WrapMode::Clamp) : s.clip->wrap;
            }
            layer.states.push_back(std::move(s));
        }
        layer.current.state = ld.defaultState;
        a.layers_.push_back(std::move(layer));
    }
    return a;
}

// Finds a parameter by name and checks its type. On failure it fills error and returns -1, which
// callers test before touching the arrays; on success error is left as it was passed in.
int Animator::param(std::string_view name, ParamType type, Status& error) const {
    int i = def_->findParameter(name);
    if (i < 0) {
        error = Status::fail("animator has no parameter '" + std::string(name) + "'");
        return -1;
    }
    ParamType actual = def_->parameters[std::size_t(i)].type;
    if (actual != type) {
        error = Status::fail("animator parameter '" + std::string(name) + "' is a " + std::string(typeName(actual)) +
                             ", not a " + std::string(typeName(type)));
        return -1;
    }
    return i;
}

Status Animator::setFloat(std::string_view name, float value) {
    Status s;
    int i = param(name, ParamType::Float, s);
    if (i >= 0) floats_[std::size_t(i)] = value;
    return s;
}

Result<float> Animator::getFloat(std::string_view name) const {
    Status s;
    int i = param(name, ParamType::Float, s);
    if (i < 0) return Result<float>::fail(s.error());
    return floats_[std::size_t(i)];
}

Status Animator::setBool(std::string_view name, bool value) {
    Status s;
    int i = param(name, ParamType::Bool, s);
    // Runs only for a valid index of the right type, so a failed call leaves the stored values
    // alone.
    if (i >= 0) flags_[std::size_t(i)] = value ? 1 : 0;
    return s;
}

Result<bool> Animator::getBool(std::string_view name) const {
    Status s;
    int i = param(name, ParamType::Bool, s);
    if (i < 0) return Result<bool>::fail(s.error());
    return flags_[std::size_t(i)] != 0;
}

Status Animator::setTrigger(std::string_view name) {
    Status s;
    int i = param(name, ParamType::Trigger, s);
    if (i >= 0) flags_[std::size_t(i)] = 1;
    return s;
}

Status Animator::resetTrigger(std::string_view name) {
    Status s;
    int i = param(name, ParamType::Trigger, s);
    if (i >= 0) flags_[std::size_t(i)] = 0;
    return s;
}

Result<bool> Animator::isTriggerSet(std::string_view name) const {
    Status s;
    int i = param(name, ParamType::Trigger, s);
    if (i < 0) return Result<bool>::fail(s.error());
    return flags_[std::size_t(i)] != 0;
}

Status Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) return Status::fail("animator has no layer " + std::to_string(layer));
    int index = def_->layers[std::size_t(layer)].findState(state);
    if (index < 0) return Status::fail("animator has no state '" + std::string(state) + "'");
    LayerRun& l = layers_[std::size_t(layer)];
    // Times are kept in seconds, so the normalised start is scaled by the state's length: 0.5 in a
    // 2-second clip starts at 1.0. The pending start lets the next step count an exit time lying
    // exactly on the starting point.
    l.current = {index, double(normalizedTime) * lengthOf(l, index), true};
    // Dropping next ends a running fade at once; its leftover elapsed time and duration are
    // ignored while next is -1.
    l.next = {};
    return {};
}

Status Animator::crossFade(std::string_view state, float duration, int layer) {
    // Written as a negated comparison so that NaN is also treated as an immediate switch, not
    // stored as a duration.
    if (!(duration > 0.0f)) return play(state, layer);
    if (layer < 0 || layer >= layerCount()) return Status::fail("animator has no layer " + std::to_string(layer));
    int index = def_->layers[std::size_t(layer)].findState(state);
    if (index < 0) return Status::fail("animator has no state '" + std::string(state) + "'");
    LayerRun& l = layers_[std::size_t(layer)];
    if (l.current.state < 0) return play(state, layer);
    // A fade already running is replaced: its destination is dropped and the new fade starts again
    // from the current state at full weight.
    l.next = {index, 0.0, true};
    l.fadeElapsed = 0;
    l.fadeDuration = duration;
    return {};
}

double Animator::lengthOf(const LayerRun& layer, int state) const {
    // A state with no clip (or a zero-length one) counts as one second, so exit times still work.
    const StateRun& s = layer.states[std::size_t(state)];
    return s.clip && s.clip->length > 0 ? double(s.clip->length) : 1.0;
}

// Gives the weight of the next state, 0 to 1; the current state has the rest. Without a next state
// it is 0, and a duration of zero or less gives 1 without dividing.
float Animator::fadeProgress(const LayerRun& layer) const {
    if (layer.next.state < 0) return 0.0f;
    if (layer.fadeDuration <= 0.0f) return 1.0f;
    return std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f);
}

// Moves one playing state forward and queues the events it passed. advance calls it for the source
// and the destination of a fade, so both can fire events during the overlap.
void Animator::step(std::size_t li, Playing& p, float dt) {
    LayerRun& layer = layers_[li];
    const StateRun& s = layer.states[std::size_t(p.state)];
    double before = p.time;
    // Time is not wrapped here: a looping 2-second clip that has played for 5 seconds stays at 5.
    // Exit times and event crossings need the count of cycles, and addInputs wraps the time when
    // sampling.
    p.time += double(dt) * double(s.speed);
    if (s.clip) {
        // The crossings buffer is a member reused by each step, so it must be emptied before it is
        // filled.
        crossings_.clear();
        eventsCrossed(*s.clip, s.wrap, before, p.time, p.startPending, crossings_);
        const auto& sd = def_->layers[li].states[std::size_t(p.state)];
        for (const auto& c : crossings_) {
            const ClipEvent& e = s.clip->events[c.event];
            events_.push_back({e.operation, e.argument, s.clip->name, sd.name, e.time});
        }
    }
    // Cleared even when there is no clip. advance copies the state before calling step, so it
    // still sees the old flag for its exit test.
    p.startPending = false;
}

// All conditions must hold, so an empty list is true and leaves the decision to the exit time, if
// there is one. Greater and Less are strict: a value of 0.5 against a threshold of 0.5 passes
// neither.
bool Animator::conditionsHold(const TransitionDef& t) const {
    for (const auto& c : t.conditions) {
        std::size_t i = std::size_t(c.parameter);
        switch (c.test) {
        case ConditionTest::Greater: if (!(floats_[i] > c.threshold)) return false; break;
        case ConditionTest::Less: if (!(floats_[i] < c.threshold)) return false; break;
        case ConditionTest::True:
        case ConditionTest::Set: if (!flags_[i]) return false; break;
        case ConditionTest::False: if (flags_[i]) return false; break;
        }
    }
    return true;
}

// Tells whether a step from fromTime to toTime, both in seconds, satisfies a normalised exit time.
// includeFrom also accepts an exit time equal to the starting point, so an exit time of 0 can be
// met by the first step of a state.
bool Animator::exitReached(const LayerRun& layer, int state, float exitTime, double fromTime, double toTime,
                           bool includeFrom) const {
    double len = lengthOf(layer, state);
    double from = fromTime / len, to = toTime / len, e = exitTime;
    WrapMode wrap = layer.states[std::size_t(state)].wrap;
    bool repeats = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && e < 1.0;
    // Clamped states, and exit times of 1 or more, stay satisfied once passed, so a condition that
    // becomes true later can still fire the transition.
    if (!repeats) return to >= e;
    // A looping state passes an exit time below 1 once per cycle; the latest passing must lie in
    // this step.
    double last = e + std::floor(to - e);
    // Before the first passing the result is negative: exit time 0.25 and a step ending at 0.1
    // give -0.75.
    if (last < 0.0) return false;
    return (last > from || (includeFrom && last == from)) && last <= to;
}

// Starts at most one transition on a layer. advance calls it only when no fade is running, so a
// fade in progress is never interrupted from here. Within each pass the order in the definition
// decides which one fires.
void Animator::checkTransitions(std::size_t li, double fromTime, double toTime, bool includeFrom) {
    LayerRun& layer = layers_[li];
    const LayerDef& ld = def_->layers[li];
    int current = layer.current.state;
    const TransitionDef* fire = nullptr;
    // Transitions from any state come first; they never fire into the state already playing.
    for (int pass = 0; pass < 2 && !fire; ++pass) {
        for (const auto& t : ld.transitions) {
            bool fromAny = !t.from.has_value();
            if (pass == 0 ? !fromAny : (fromAny || *t.from != current)) continue;
            if (fromAny && t.to == current) continue;
            if (!conditionsHold(t)) continue;
            if (t.exitTime && !exitReached(layer, current, *t.exitTime, fromTime, toTime, includeFrom)) continue;
            fire = &t;
            break;
        }
    }
    if (!fire) return;
    // Only the transition that fires uses up its triggers. Flags are shared, so a higher layer
    // checked later in the same advance sees them cleared already. A trigger tested with True
    // instead of Set stays set.
    for (const auto& c : fire->conditions) {
        if (c.test == ConditionTest::Set) flags_[std::size_t(c.parameter)] = 0;
    }
    if (fire->duration <= 0.0f) {
        // The new state starts at 0 and is first stepped by the next advance; what is left of this
        // dt is not carried into it.
        layer.current = {fire->to, 0.0, true};
        layer.next = {};
    } else {
        layer.next = {fire->to, 0.0, true};
        layer.fadeElapsed = 0;
        layer.fadeDuration = fire->duration;
    }
}

const std::vector<FiredEvent>& Animator::advance(float dt) {
    // Events and root motion describe one advance only, so both are reset before the layers run.
    events_.clear();
    rootMotion_ = {};
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        LayerRun& layer = layers_[li];
        if (layer.current.state < 0) continue;
        // step overwrites the time and the pending flag, while the root motion and exit tests
        // below need the values from before it.
        Playing curBefore = layer.current;
        Playing nextBefore = layer.next;
        step(li, layer.current, dt);
        if (layer.next.state >= 0) {
            step(li, layer.next, dt);
            layer.fadeElapsed += dt;
        }

        if (li == 0 && rootMotionOn_) {
            auto motion = [&](const Playing& before, const Playing& after) {
                const StateRun& s = layer.states[std::size_t(after.state)];
                return s.clip ? rootMotionBetween(*s.clip, s.wrap, before.time, after.time) : RootMotion{};
            };
            rootMotion_ = motion(curBefore, layer.current);
            // Must run before a finished fade is promoted below, while source and destination are
            // still separate. On the last step of a fade the progress is clamped to 1, so the
            // destination's motion counts fully.
            if (layer.next.state >= 0) rootMotion_ = mix(rootMotion_, motion(nextBefore, layer.next), fadeProgress(layer));
        }

        // The state whose step decides the exit times: the destination once its fade has ended.
        double from = curBefore.time, to = layer.current.time;
        bool includeFrom = curBefore.startPending;
        // With a 0.3-second fade, 0.28 elapsed and a dt of 0.05 give 0.33, so the fade ends in
        // this step. The destination keeps the time it has built up and does not restart.
        if (layer.next.state >= 0 && layer.fadeElapsed >= layer.fadeDuration) {
            from = nextBefore.time;
            to = layer.next.time;
            includeFrom = nextBefore.startPending;
            layer.current = layer.next;
            layer.next = {};
        }
        if (layer.next.state < 0) checkTransitions(li, from, to, includeFrom);
    }
    return events_;
}

// Adds up to two inputs for one layer. With a layer weight of 0.5 and a fade progress of 0.25, the
// source gets 0.75 * 0.5 = 0.375 and the destination 0.125. States without a clip add nothing, so
// their share is left to lower layers or the pose.
void Animator::addInputs(LayerRun& layer, int layerIndex, Pose& pose) {
    float lw = layerIndex == 0 ? 1.0f : layer.weight;
    if (lw <= 0.0f || layer.current.state < 0) return;
    float p = fadeProgress(layer);
    auto add = [&](const Playing& pl, float w) {
        if (w <= 0.0f) return;
        StateRun& s = layer.states[std::size_t(pl.state)];
        if (!s.clip) return;
        // A binding maps the clip's curves to targets of one pose layout, so it is rebuilt when
        // the layout differs. An empty mask means the whole pose, which is passed as null.
        if (s.binding.layout != pose.layout()) s.binding = bindClip(*s.clip, pose, layer.mask.empty() ? nullptr : &layer.mask);
        // The input holds plain pointers into the layer's states, valid because nothing resizes
        // those vectors before the blend in the same evaluate.
        inputs_.push_back({s.clip.get(), &s.binding, wrapTime(pl.time, s.clip->length, s.wrap).local, w * lw, layerIndex});
    };
    add(layer.current, 1.0f - p);
    if (layer.next.state >= 0) add(layer.next, p);
}

// Each round follows pointers that the previous one asked for, so running them without a gap would
// wait on the very memory being fetched. Other round numbers do nothing.
void Animator::prefetch(int round) const {
    if (round == 1) {
        prefetchBytes(layers_.data(), layers_.size() * sizeof(LayerRun));
    } else if (round == 2) {
        for (const LayerRun& l : layers_) prefetchBytes(l.states.data(), l.states.size() * sizeof(StateRun));
    } else if (round == 3) {
        for (const LayerRun& l : layers_) {
            for (int s : {l.current.state, l.next.state}) {
                if (s < 0 || std::size_t(s) >= l.states.size()) continue;
                const ClipBinding& b = l.states[std::size_t(s)].binding;
                prefetchBytes(b.targets.data(), b.targets.size() * sizeof(int));
            }
        }
    }
}

void Animator::evaluate(Pose& pose, const PoseSource* current) {
    pose.clearDriven();
    inputs_.clear();
    for (std::size_t li = 0; li < layers_.size(); ++li) addInputs(layers_[li], int(li), pose);
    // The lookup is cached per layout, so it is repeated only when the pose's layout changes.
    if (rootLayout_ != pose.layout()) {
        rootTarget_ = pose.find("");
        rootLayout_ = pose.layout();
    }
    int root = rootMotionOn_ ? rootTarget_ : -1;
    TargetPose rootBefore;
    // The blend may write the root, whose movement is reported through rootMotion instead. Its
    // position and rotation are saved here and put back afterwards; scale is left as blended.
    if (root >= 0) rootBefore = pose[std::size_t(root)];
    blender_.blend(inputs_, pose, current);
    if (root >= 0) {
        TargetPose& r = pose[std::size_t(root)];
        r.position = rootBefore.position;
        r.rotation = rootBefore.rotation;
        r.driven &= std::uint8_t(~(channelBit(Channel::Position) | channelBit(Channel::Rotation)));
    }
}

std::string Animator::currentClipName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& l = layers_[std::size_t(layer)];
    if (l.current.state < 0) return {};
    const auto& clip = l.states[std::size_t(l.current.state)].clip;
    return clip ? clip->name : std::string();
}

std::string Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& l = layers_[std::size_t(layer)];
    if (l.current.state < 0) return {};
    return def_->layers[std::size_t(layer)].states[std::size_t(l.current.state)].name;
}

std::string Animator::nextStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& l = layers_[std::size_t(layer)];
    if (l.next.state < 0) return {};
    return def_->layers[std::size_t(layer)].states[std::size_t(l.next.state)].name;
}

bool Animator::inTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[std::size_t(layer)].next.state >= 0;
}

// Can exceed 1: a looping state halfway through its third cycle gives 2.5. Missing layers and
// layers without states give 0.
double Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0;
    const LayerRun& l = layers_[std::size_t(layer)];
    if (l.current.state < 0) return 0.0;
    return l.current.time / lengthOf(l, l.current.state);
}

Status Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return Status::fail("animator has no layer " + std::to_string(layer));
    // Layer 0 accepts and stores a weight too, but addInputs and layerWeight treat it as 1.
    layers_[std::size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
    return {};
}

float Animator::layerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layer == 0 ? 1.0f : layers_[std::size_t(layer)].weight;
}

}  // namespace cr::anim
