#pragma once
// The Animator component: runs an animator controller (see docs/animator-files.md) on its object.
// Game code sets parameters; each animation step of the frame the machine advances, fires its
// transitions, writes the blended pose into the object's children by path, and, with root motion
// on, moves the object by how far the base layer's clips moved their root (or hands the motion to
// a RootMotionReceiver component on the object, such as a rigid body).
//
// An unknown parameter or state name, a parameter of another type, or any call while no controller
// is set logs one error naming it and the object and ends the calling callback.
#include "engine/anim/animated_behaviour.h"
#include "engine/anim/animation_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/root_motion_receiver.h"
#include "engine/assets/assets.h"
#include "engine/core/cached_component.h"

#include <memory>
#include <optional>
#include <string>

namespace cr {

class TypeRegistry;

class Animator : public AnimatedBehaviour {
public:
    static void describe(TypeRegistry& registry);

    /// The animator file ("animators/frog.json"). Changing it restarts the machine from its defaults.
    AssetRef<AnimatorController> controller;
    /// Root motion: the base layer's root movement moves the object instead of being written into
    /// the object's own local pose.
    bool applyRootMotion = false;
    /// Playback rate of the whole machine: 1 normal, 0 holds it.
    float speed = 1;

    void setFloat(const std::string& name, float value);
    void setBool(const std::string& name, bool value);
    /// Sets a trigger; it stays set until a transition that tests it fires, or resetTrigger.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    float getFloat(const std::string& name) const;
    bool getBool(const std::string& name) const;
    /// Switches `layer` (0 the base layer) to `state` at once, at `normalizedTime` (0 its start).
    void play(const std::string& state, int layer = 0, float normalizedTime = 0);
    /// Fades `layer` from its current state to `state` over `seconds`.
    void crossFade(const std::string& state, float seconds, int layer = 0);

    /// The clip of the state the base layer plays (the state being left during a cross-fade); ""
    /// when it plays none or there is no controller.
    std::string currentClipName() const;
    /// The base layer's (or `layer`'s) current state; "" when there is no controller.
    std::string currentStateName(int layer = 0) const;
    bool inTransition(int layer = 0) const;
    bool hasController() const { return machine() != nullptr; }

    /// The state machine, or nullptr without a controller (built from `controller` on first use).
    anim::Animator* machine();
    const anim::Animator* machine() const;

protected:
    bool prepare() override;
    const std::vector<anim::FiredEvent>& advance(float dt) override;
    bool evaluate(anim::Pose& pose, const anim::PoseSource& current) override;
    void afterPose() override;
    void prefetchPlayback(int round) const override {
        if (machine_) machine_->prefetch(round);
    }

private:
    void playMessage(const std::string& state) { play(state); }
    anim::Animator& require() const;
    void check(const anim::Status& s) const;
    void ensureMachine() const;
    void build();

    std::optional<anim::Animator> machine_;
    const AnimatorController* builtFrom_ = nullptr;
    bool stepped_ = false;
    // Looked up again only when the object's components change.
    CachedComponent<RootMotionReceiver> receiver_;
};

}  // namespace cr
