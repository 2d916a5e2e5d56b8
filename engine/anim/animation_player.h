#pragma once
// Clips played by name with per-clip states, cross-fades, layers and mixing bones: the back end of
// the Animation component. No scene types: the component feeds it the frame time and a pose buffer
// and writes the pose back to the transforms.
#include "engine/anim/blend.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_events.h"
#include "engine/anim/result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cr::anim {

/// The playback of one clip in a player.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const Clip> clip);

    const std::string& name() const { return name_; }
    const Clip& clip() const { return *clip_; }
    /// The clip's own length in seconds, whatever the speed.
    float length() const { return clip_->length; }

    /// Playback rate (1 = as authored, 0.5 = half speed so it takes twice as long; negative plays
    /// backwards).
    float speed = 1.0f;
    /// Blend weight, 0..1.
    float weight = 0.0f;
    /// Playing (an enabled state with weight takes part in the pose).
    bool enabled = false;
    /// Higher layers override lower ones; play and cross-fade only touch states of their own layer.
    int layer = 0;
    /// Starts as the clip's; may be changed per state.
    WrapMode wrap;

    /// Seconds since the state started, unwrapped (a looping state keeps counting past its length).
    double time() const { return time_; }
    /// Jumps to `seconds`; events exactly there fire on the next advance.
    void setTime(double seconds);
    /// time / length (0 for a zero-length clip); past 1 after the first cycle of a looping state.
    double normalizedTime() const;
    void setNormalizedTime(double t);

    /// A once state that has reached its end (holding its last pose).
    bool finished() const;
    /// Enabled and not finished.
    bool playing() const { return enabled && !finished(); }

    /// Restricts the state to the target `path` (a path under the animated object, "" = the object
    /// itself) and, when `recursive`, everything under it. Several add up; none means the state
    /// drives every target of its clip.
    void addMixingBone(std::string path, bool recursive = true);
    void removeMixingBone(std::string_view path);
    const PathMask& mixingBones() const { return mixing_; }

private:
    friend class AnimationPlayer;
    void rewind();

    std::string name_;
    std::shared_ptr<const Clip> clip_;
    double time_ = 0;
    // The next advance includes the start moment in its event span.
    bool startPending_ = true;
    PathMask mixing_;
    ClipBinding binding_;
    std::uint64_t bindingMaskRevision_ = ~std::uint64_t(0);
};

class AnimationPlayer {
public:
    /// Default cross-fade, seconds.
    static constexpr float kDefaultFade = 0.3f;

    /// Adds a state for `clip` under `name` (the clip's name when empty). A state of that name is
    /// replaced.
    Status addClip(std::shared_ptr<const Clip> clip, std::string name = {});
    /// Removes the state `name`.
    Status removeClip(std::string_view name);

    /// The state `name`, or null; valid until that state is removed or replaced.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    /// Plays `name` at full weight and stops every other state of its layer at once. A state that is
    /// already playing carries on; otherwise it starts from its beginning.
    Status play(std::string_view name);
    /// Fades `name` in and the other states of its layer out over `fadeLength` seconds. Weights move
    /// linearly (1 / fadeLength per second) and the layer's weights keep their sum; states that reach
    /// 0 stop. A state that is already playing carries on; otherwise it starts from its beginning.
    /// Calling it again for the state being faded in does not restart the fade. With nothing else
    /// playing on the layer the state fades in over the pose the caller passes to `evaluate`. A
    /// fade length of 0 or less is `play`.
    Status crossFade(std::string_view name, float fadeLength = kDefaultFade);
    /// Stops `name` (weight 0, rewound).
    Status stop(std::string_view name);
    /// Stops every state.
    void stopAll();

    /// Some state is playing.
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    /// Steps playing states by dt * speed and the fades by `dt` (seconds). Returns the events passed
    /// (every enabled state fires its own, whatever its weight), valid until the next advance.
    const std::vector<FiredEvent>& advance(float dt);

    /// Blends the playing states into `pose`: channels some state drives are written and marked in
    /// `driven` (cleared first); the rest keep the values the caller put there, which are also what
    /// weights below 1 blend with (read from `current` first when it is given and a blend needs
    /// them).
    void evaluate(Pose& pose, const PoseSource* current = nullptr);
    /// When one state alone plays, at full weight (the usual case between fades), what evaluate
    /// would sample for `pose`, to sample it anywhere; null otherwise. Valid until the next call.
    const BlendInput* soleInput(const Pose& pose);

    /// Asks the memory system for what the next advance and evaluate read, in rounds (round 1 the
    /// list of states, 2 the states, 3 their clip bindings), each a little after the one before.
    void prefetch(int round) const;

private:
    struct Fade {
        int layer;
        AnimationState* target;
        float rate;  // weight per second
    };
    AnimationState* find(std::string_view name) const;
    void stopState(AnimationState& s);
    void startIfIdle(AnimationState& s);
    static Status missing(std::string_view name);
    static void bindTo(AnimationState& s, const Pose& pose);
    static BlendInput inputOf(const AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Fade> fades_;
    std::vector<FiredEvent> events_;
    std::vector<EventCrossing> crossings_;
    std::vector<BlendInput> inputs_;
    BlendInput sole_;
    PoseBlender blender_;
};

}  // namespace cr::anim
