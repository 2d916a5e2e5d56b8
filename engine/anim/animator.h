#pragma once
// The state machine of the Animator component: parameters drive transitions between states that
// play clips, layer by layer, with cross-fades and optional root motion. No scene types: the
// component resolves clip references through the asset system and writes the pose back.
#include "engine/anim/blend.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_events.h"
#include "engine/anim/controller.h"
#include "engine/anim/result.h"
#include "engine/anim/root_motion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cr::anim {

/// Turns a state's clip reference (as written in the controller file) into the loaded clip, or null
/// when it cannot.
using ClipResolver = std::function<std::shared_ptr<const Clip>(const std::string& clipRef)>;

class Animator {
public:
    /// Resolves every state's clip; a clip that cannot be resolved fails the whole creation.
    static Result<Animator> create(std::shared_ptr<const ControllerDef> def, const ClipResolver& resolve);

    // Parameters. An unknown name or a parameter of another type is an error and changes nothing.
    Status setFloat(std::string_view name, float value);
    Result<float> getFloat(std::string_view name) const;
    Status setBool(std::string_view name, bool value);
    Result<bool> getBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires (which clears it).
    Status setTrigger(std::string_view name);
    Status resetTrigger(std::string_view name);
    Result<bool> isTriggerSet(std::string_view name) const;

    /// Switches `layer` to `state` at once, at `normalizedTime` (0 = its start), ending any transition.
    Status play(std::string_view state, int layer = 0, float normalizedTime = 0);
    /// Fades `layer` from its current state to `state` over `duration` seconds.
    Status crossFade(std::string_view state, float duration, int layer = 0);

    /// Steps every layer by `dt` seconds: state times (by dt * state speed), running cross-fades,
    /// then at most one new transition per layer. Returns the events passed, valid until the next
    /// advance.
    const std::vector<FiredEvent>& advance(float dt);
    /// Blends the layers into `pose` (driven bits cleared first); what weight is left over blends
    /// with the values `pose` holds, read from `current` first when it is given and a blend needs
    /// them. With root motion on, the root target's position and rotation are not marked driven.
    void evaluate(Pose& pose, const PoseSource* current = nullptr);

    /// Asks the memory system for what the next advance and evaluate read, in rounds (round 1 the
    /// layers, 2 their states, 3 the clip bindings of the states playing), each a little after the
    /// one before.
    void prefetch(int round) const;

    /// The clip of the state `layer` is in (the source while a transition runs); empty when that
    /// state plays no clip or the layer does not exist.
    std::string currentClipName(int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    /// The state being faded to; empty when no transition runs.
    std::string nextStateName(int layer = 0) const;
    bool inTransition(int layer = 0) const;
    /// Normalised time of the current state (1 = its length; keeps growing while it loops).
    double normalizedTime(int layer = 0) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// 0..1; the base layer always counts as 1.
    Status setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;

    void setRootMotion(bool on) { rootMotionOn_ = on; }
    bool rootMotionOn() const { return rootMotionOn_; }
    /// The base layer's root motion over the last advance; zero while root motion is off.
    const RootMotion& rootMotion() const { return rootMotion_; }

    const ControllerDef& definition() const { return *def_; }

private:
    struct StateRun {
        std::shared_ptr<const Clip> clip;
        WrapMode wrap = WrapMode::Loop;
        float speed = 1;
        ClipBinding binding;
    };
    struct Playing {
        int state = -1;
        double time = 0;  // seconds, unwrapped
        bool startPending = true;
    };
    struct LayerRun {
        std::vector<StateRun> states;
        Playing current;
        Playing next;  // state -1 when no transition runs
        float fadeElapsed = 0;
        float fadeDuration = 0;
        float weight = 1;
        PathMask mask;
    };

    Animator() = default;
    int param(std::string_view name, ParamType type, Status& error) const;
    double lengthOf(const LayerRun& layer, int state) const;
    void step(std::size_t layerIndex, Playing& p, float dt);
    void checkTransitions(std::size_t layerIndex, double fromTime, double toTime, bool includeFrom);
    bool conditionsHold(const TransitionDef& t) const;
    bool exitReached(const LayerRun& layer, int state, float exitTime, double fromTime, double toTime,
                     bool includeFrom) const;
    float fadeProgress(const LayerRun& layer) const;
    void addInputs(LayerRun& layer, int layerIndex, Pose& pose);

    std::shared_ptr<const ControllerDef> def_;
    std::vector<float> floats_;
    std::vector<std::uint8_t> flags_;  // bools and triggers
    std::vector<LayerRun> layers_;
    bool rootMotionOn_ = false;
    RootMotion rootMotion_;
    std::vector<FiredEvent> events_;
    std::vector<EventCrossing> crossings_;
    std::vector<BlendInput> inputs_;
    PoseBlender blender_;
    // The pose's target for the object itself (-1: none), found again when the pose's layout changes.
    int rootTarget_ = -1;
    std::uint64_t rootLayout_ = 0;
};

}  // namespace cr::anim
