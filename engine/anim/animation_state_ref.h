#pragma once
// A handle to one clip's playback state in an Animation component, as game code holds it:
// `animation.state("Jump").setSpeed(0.56f)`. It is weak: it names its state by clip name and looks
// it up on each use, so a handle kept after the component or the clip is gone ends the callback
// that uses it with a logged error instead of touching freed memory.
#include "engine/anim/clip.h"
#include "engine/core/ref.h"

#include <string>

namespace cr {

class Animation;
class Transform;
namespace anim {
class AnimationState;
}

class AnimationStateRef {
public:
    AnimationStateRef() = default;
    AnimationStateRef(Animation& owner, std::string name);

    /// The clip's name, which is the state's name.
    const std::string& name() const { return name_; }

    /// Playback rate: 1 as authored, 0.5 takes twice as long, negative plays backwards.
    float speed() const;
    void setSpeed(float rate);
    /// Seconds since the state started (keeps counting past the length while it loops).
    double time() const;
    /// Jumps to `seconds`; events exactly there fire on the next step.
    void setTime(double seconds);
    /// Time / length: 1 at the end of the first cycle.
    double normalizedTime() const;
    void setNormalizedTime(double t);
    /// Blend weight, 0..1.
    float weight() const;
    void setWeight(float w);
    /// The clip's own length in seconds, whatever the speed.
    float length() const;
    /// Playing (an enabled state with weight takes part in the pose).
    bool enabled() const;
    void setEnabled(bool on);
    /// Higher layers override lower ones; play and cross-fade only touch states of their own layer.
    int layer() const;
    void setLayer(int layer);
    anim::WrapMode wrapMode() const;
    void setWrapMode(anim::WrapMode mode);

    /// Restricts this clip to the child at `path` under the animated object ("" the object itself,
    /// "Body/Spine" a nested child) and, when `recursive`, everything under it. Several add up;
    /// with none the clip drives every target it has curves for. A malformed path ends the callback.
    void addMixingTransform(const std::string& path, bool recursive = true);
    /// The same for a transform of the animated object's hierarchy (a bone picked in the scene). A
    /// transform outside that hierarchy ends the callback.
    void addMixingTransform(const Transform& bone, bool recursive = true);
    void removeMixingTransform(const std::string& path);

    /// The back-end state; throws (ends the callback) when the component or the clip is gone.
    anim::AnimationState& get() const;

private:
    Ref<Animation> owner_;
    std::string name_;
};

}  // namespace cr
